#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

class Image;
class Text;
class Toggle;

// One entry of the lobby list. The server lists a locked room as "name/" and keeps
// its password, so an entry knows only that it is locked, never the password.
class EnterOnRoom : public Component {
 public:
  Ref<Text> roomName;
  Ref<Text> roomPassword;
  std::string lock_on;  // the lock picture
  Ref<Image> spriteRenderer;
  Ref<GameObject> lockIcon;
  bool canEnter = false;
  bool locked = false;
  std::string listedName;  // the room's name as the lobby lists it

  void Start() override;
  void Lock();
  void EnterRoom();
};

// The public/private switch of the create-room form. Only a typed password makes a
// room private; the switch shows which one the form will make.
class RoomIsPrivate : public Component {
 public:
  static inline PerEngine<bool> IsOn{false};

  Ref<Toggle> isPrivate;
  Ref<Text> textLabel;
  std::string lock_on, lock_off;
  Ref<Image> spriteRenderer;
  Ref<GameObject> passwordRow;  // the password input, shown for a private room

  void Awake() override;
  void Start() override;
  void IsLocked();
};

}  // namespace ef
