#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace ef {

class Button;
class InputField;
class RectTransform;
class Text;

// The in-level chat controls: a button opens the input and its send button. The
// keyboard opens the chat with T, sends with Return and closes it with Escape.
class ChatNetwork : public Component {
 public:
  Ref<InputField> InputFieldMessage;
  Ref<Button> buttonSend;
  Ref<Text> refusedNotice;  // says why the server turned the last line away
  bool chatIsOn = false;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void ChatIsOn();
  void SendMessage();
  // Shown for a few seconds under the input.
  void ShowRefusal(const std::string& english);

 private:
  void ShowInput(bool shown);
  Routine HideRefusal();
  bool typing_ = false;  // the input was being typed in at the end of the last frame
  bool openedByKey_ = false;
  bool keepTyping_ = false;
};

// The bubble stack: newest bubble lowest, at `offsetY`; each older one a bubble higher.
class BoxOrdering : public Component {
 public:
  static constexpr float kBubbleHeight = 27.46f;
  std::vector<Ref<GameObject>> order;  // newest first
  float offsetY = 2.0f;

  void AddBox(GameObject* box);
  void Ordering();
  void Update() override;
};

// One bubble: sized from its text shortly after it appears; its removal animation
// ends in Delete.
class BoxResize : public Component {
 public:
  Ref<RectTransform> childRectrasform;
  Vec2 offset;
  float height = BoxOrdering::kBubbleHeight;
  float maxTextWidth = 360;  // a long line wraps instead of running off the screen

  void Start() override;
  void Resize();
  void Delete();

 private:
  Routine ResizeSoon();
};

// Keeps the bubble stack (its first child) above the followed hero.
class BoxMessageFollowPlayer : public Component {
 public:
  Ref<GameObject> target;
  Vec3 offset;

  void LateUpdate() override;
};

// A hero's nickname label: leaves its hero's hierarchy (so it does not turn or
// squash with it) and follows it, going when the hero goes.
class CanvasNicknameFollowPlayer : public Component {
 public:
  Ref<GameObject> player;
  Vec3 position;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace ef
