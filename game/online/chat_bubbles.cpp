#include "game/online/chat_bubbles.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/input/input.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/translate_word.hpp"
#include "game/online/chat_common.hpp"
#include "game/online/network_player_manager.hpp"

namespace ef {
namespace {

constexpr float kResizeDelay = 0.1f;
constexpr float kRefusalSeconds = 3;

}  // namespace

void ChatNetwork::Start() {
  if (InputFieldMessage && InputFieldMessage->characterLimit <= 0)
    InputFieldMessage->characterLimit = chat::kMaxCharacters;
  if (refusedNotice) refusedNotice->text.clear();
  ShowInput(chatIsOn);
}

void ChatNetwork::ShowInput(bool shown) {
  if (InputFieldMessage) InputFieldMessage->gameObject()->SetActive(shown);
  if (buttonSend) buttonSend->gameObject()->SetActive(shown);
}

void ChatNetwork::ChatIsOn() {
  chatIsOn = !chatIsOn;
  if (InputFieldMessage) InputFieldMessage->SetText("");
  ShowInput(chatIsOn);
}

// T opens the input ready for typing; Return sends and keeps it open for the next
// line; T again, with the input not being typed in, closes it.
void ChatNetwork::Update() {
  if (chatIsOn && typing_ && InputFieldMessage && Input::GetKeyDown(Key::Return)) {
    SendMessage();
    keepTyping_ = true;
    return;
  }
  // T opens the line unless some other field or screen has the keys.
  if (typing_ || Input::KeysCaptured() || !Input::GetKeyDownExact(Key::T)) return;
  ChatIsOn();
  keepTyping_ = chatIsOn;
  openedByKey_ = chatIsOn;
}

// After every Update: the input has seen the Return that sent (and ended its edit)
// and the T that opened it (and may have typed it).
void ChatNetwork::LateUpdate() {
  if (openedByKey_ && InputFieldMessage) InputFieldMessage->SetText("");
  if (keepTyping_ && InputFieldMessage) InputFieldMessage->ActivateInputField();
  openedByKey_ = keepTyping_ = false;
  typing_ = InputFieldMessage && InputFieldMessage->isFocused();
}

void ChatNetwork::SendMessage() {
  if (!InputFieldMessage) return;
  if (NetworkPlayerManager* manager = NetworkPlayerManager::instance)
    manager->AddMessage(InputFieldMessage->text);
  InputFieldMessage->SetText("");
}

void ChatNetwork::ShowRefusal(const std::string& english) {
  if (!refusedNotice) return;
  refusedNotice->text = TranslateWord::GetWordTranslated(english);
  StopRoutine("HideRefusal");
  StartRoutine(HideRefusal(), "HideRefusal");
}

Routine ChatNetwork::HideRefusal() {
  co_await Seconds(kRefusalSeconds);
  if (refusedNotice) refusedNotice->text.clear();
}

void BoxOrdering::AddBox(GameObject* box) {
  order.insert(order.begin(), Ref<GameObject>(box));
  Ordering();
}

// Bubbles gone already keep their place in this pass; the gap closes with the next bubble.
void BoxOrdering::Ordering() {
  for (size_t i = 0; i < order.size(); ++i) {
    GameObject* box = order[i].get();
    if (!box) continue;
    if (auto* rect = box->GetComponent<RectTransform>()) {
      rect->sizeDelta.y = kBubbleHeight;
      rect->anchoredPosition = {0, offsetY + kBubbleHeight * static_cast<float>(i)};
    } else {
      box->transform().SetLocalPosition({0, offsetY + kBubbleHeight * static_cast<float>(i), 0});
    }
  }
}

void BoxOrdering::Update() {
  std::erase_if(order, [](const Ref<GameObject>& box) { return !box; });
}

void BoxResize::Start() { StartRoutine(ResizeSoon(), "Resize"); }

Routine BoxResize::ResizeSoon() {
  co_await Seconds(kResizeDelay);
  Resize();
}

// The text's rectangle takes the width of its line (up to maxTextWidth), and the
// bubble that width and two bubble heights, plus `offset` for its margins.
void BoxResize::Resize() {
  if (!childRectrasform) return;
  if (auto* text = childRectrasform->gameObject()->GetComponent<Text>()) {
    TextStyle style;
    style.pixelSize = text->fontSize;
    style.bold = text->bold;
    const TextLayout layout = LayoutText(text->text.empty() ? " " : text->text, style);
    childRectrasform->sizeDelta.x = std::min(maxTextWidth, static_cast<float>(layout.width) + 2);
  }
  if (auto* rect = gameObject()->GetComponent<RectTransform>())
    rect->sizeDelta = Vec2{childRectrasform->sizeDelta.x, 2 * height} + offset;
}

void BoxResize::Delete() { Destroy(gameObject()); }

void BoxMessageFollowPlayer::LateUpdate() {
  if (!target) return;
  if (Transform* stack = transform().GetChild(0)) stack->SetPosition(target->transform().Position() + offset);
}

// Made inside its hero, it takes the hero as its player; made outside, it keeps the one it was given.
void CanvasNicknameFollowPlayer::Start() {
  Transform* parent = transform().Parent();
  if (!parent) return;
  player = Ref<GameObject>(parent->gameObject());
  transform().SetParent(nullptr, true);
}

void CanvasNicknameFollowPlayer::LateUpdate() {
  if (!player) {
    Destroy(gameObject());
    return;
  }
  transform().SetPosition(player->transform().Position() + position);
}

EF_COMPONENT(ChatNetwork) {
  t.Field("InputFieldMessage", &ChatNetwork::InputFieldMessage)
      .Field("buttonSend", &ChatNetwork::buttonSend)
      .Field("refusedNotice", &ChatNetwork::refusedNotice)
      .Field("chatIsOn", &ChatNetwork::chatIsOn)
      .Op("ChatIsOn", &ChatNetwork::ChatIsOn)
      .Op("SendMessage", &ChatNetwork::SendMessage);
}

EF_COMPONENT(BoxOrdering) { t.Field("order", &BoxOrdering::order).Field("offsetY", &BoxOrdering::offsetY); }

EF_COMPONENT(BoxResize) {
  t.Field("childRectrasform", &BoxResize::childRectrasform)
      .Field("offset", &BoxResize::offset)
      .Field("height", &BoxResize::height)
      .Field("maxTextWidth", &BoxResize::maxTextWidth)
      .Op("Resize", &BoxResize::Resize)
      .Op("Delete", &BoxResize::Delete);
}

EF_COMPONENT(BoxMessageFollowPlayer) {
  t.Field("target", &BoxMessageFollowPlayer::target).Field("offset", &BoxMessageFollowPlayer::offset);
}

EF_COMPONENT(CanvasNicknameFollowPlayer) {
  t.Field("player", &CanvasNicknameFollowPlayer::player)
      .Field("position", &CanvasNicknameFollowPlayer::position);
}

}  // namespace ef
