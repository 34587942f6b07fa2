#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace ef {

class Image;

// The in-level emoji object, one per device of the match: the wheel of the five
// chosen expressions (shown only on the device that brought it) and the remote call
// that flashes an expression above the hero of the member who sent it. E opens the
// wheel and 1 to 5 send its slots; a gamepad opens it with X and picks with the d-pad.
class NetworkEmojisManager : public Component {
 public:
  static constexpr float kShowSeconds = 3;

  std::vector<std::string> emojis;  // every expression picture; its file name is the expression's id
  std::vector<std::string> sounds;  // the sound of each, in the same order
  std::vector<Ref<Image>> slotImage;
  Ref<GameObject> buttonExpressions;
  Ref<GameObject> wheel;     // the five slots, opened by buttonExpressions
  Ref<GameObject> controls;  // everything this device's player sees of the object

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void LoadExpressions();
  void ToggleWheel();
  void ShowWheel(bool open);
  // A click on wheel slot `slot`.
  void SendSlot(int slot);
  void SendExpression(Image* picture);
  // Remote call "PunSendExpression": the tag argument is not where it shows (see above).
  void PunSendExpression(std::string id, std::string tag);

  // The picture path of that id, "" when none bears it.
  std::string PictureOf(const std::string& id) const;

 private:
  bool padsTaken_ = false;  // the wheel holds the gamepad
};

// A wheel element the player may drag about; it snaps back when let go.
class ExpressionCircle : public Component, public PointerHandler {
 public:
  Vec2 postion;

  void Start() override;
  void ResetPosition();
  unsigned HandledEvents() const override { return kPointerDrag; }
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData&) override { ResetPosition(); }
};

// Scene events for a canvas shown to a player who has not had the free expressions yet.
class CanvasEmojis : public Component {
 public:
  Event<> onEnable;
  Event<> onDisable;

  void OnEnable() override;
  void OnDisable() override;
};

// Gives the four free expressions on the first run, before the shop is ever opened.
class EnableExpressions : public Component {
 public:
  void Start() override;
};

}  // namespace ef
