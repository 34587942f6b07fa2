#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

class Image;

// The sound switch of sounds played by name: while it is off, OpenSound plays
// nothing. It lives for the whole run; the switch is not saved.
class AudioControl : public Component {
 public:
  static inline PerEngine<Ref<AudioControl>> Instance;
  static inline PerEngine<bool> enbaleSound{true};

  void Awake() override;

  static void OpenSound(const std::string& name);
  static void StopSound(const std::string& name);
  static void StopAllSound();
};

// The button that flips that switch, showing sprOn or sprOff on its own image.
class buttongSoundControl : public Component {
 public:
  std::string sprOn, sprOff;
  Ref<Image> _img;

  void OnEnable() override;
  void ClickSound();

 private:
  void ShowState();
};

}  // namespace ef
