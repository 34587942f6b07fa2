/*
 * Sends the typed line to the room as a remote call and appends each received line to the log
 * under the nickname of the call's sender. Return leads from Update to Send, which closes the
 * canWrite gate until the AntiFlood routine opens it again; Send itself writes nothing to the log,
 * which grows in SendMessageNetwork. LateUpdate records the focus that the next Update relies on.
 * Refusals arrive through the client listener, added in Awake and removed in OnDestroy, and show
 * for a few seconds.
 */
#include "game/online/chat_lobby.hpp"

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/translate_word.hpp"
#include "game/online/chat_common.hpp"
#include "game/online/room_protocol.hpp"
#include "net/client/net_system.hpp"
#include "net/client/network_identity.hpp"

namespace ef {
namespace {

constexpr float kRefusalSeconds = 3;

net::NetClient* Client() {
  auto* system = net::NetSystem::Find();
  return system ? &system->Client() : nullptr;
}

}  // namespace

void ChatLobby::Awake() {
  if (auto* client = Client()) client->AddListener(this);
}

void ChatLobby::Start() {
  instance = this;
  // A positive limit set in the scene is kept; zero or less is replaced by the shared 120.
  if (InputFieldMessage && InputFieldMessage->characterLimit <= 0)
    InputFieldMessage->characterLimit = chat::kMaxCharacters;
  if (refusedNotice) refusedNotice->text.clear();
}

void ChatLobby::OnDestroy() {
  if (auto* client = Client()) client->RemoveListener(this);
  // Another ChatLobby may have taken the place in its own Start, and that one must not be cleared.
  if (instance.Value() == this) instance = nullptr;
}

// The input ends its edit on Return by itself, before or after this runs: what
// counts is that it was being typed in. It is given the focus back after every Update.
void ChatLobby::Update() {
  if (!typing_ || !Input::GetKeyDown(Key::Return)) return;
  Send();
  keepTyping_ = true;
}

void ChatLobby::LateUpdate() {
  if (keepTyping_ && InputFieldMessage) InputFieldMessage->ActivateInputField();
  // The request lasts one frame: it is dropped here even when there was no input to focus.
  keepTyping_ = false;
  typing_ = InputFieldMessage && InputFieldMessage->isFocused();
}

void ChatLobby::ToggleWindow() {
  if (!window) return;
  window->SetActive(!window->activeSelf());
  // Opening the window counts as reading, so the mark goes out; closing it leaves the mark as it
  // is.
  if (unread && window->activeSelf()) unread->SetActive(false);
}

void ChatLobby::Send() {
  if (!canWrite || !InputFieldMessage || InputFieldMessage->text.empty()) return;
  auto* client = Client();
  auto* identity = gameObject()->GetComponent<net::NetworkIdentity>();
  if (!client || !client->InRoom() || !identity) return;
  // The gate closes only after every check has passed, so a line that cannot go out costs no wait
  // and stays in the input.
  canWrite = false;
  net::Send(*identity, calls::SendMessageNetwork, InputFieldMessage->text, client->Nickname());
  StartRoutine(AntiFlood(), "AntiFlood");
  InputFieldMessage->SetText("");
}

void ChatLobby::SendMessageNetwork(std::string message, std::string) {
  const net::Player* sender = chat::SenderOfRunningCall();
  if (!sender) {
    LogError("chat: a line from no member of the room dropped");
    return;
  }
  // A line sent from this device never lights the mark, and neither does one that arrives while
  // the window can be seen.
  if (unread && window && !window->activeInHierarchy() && !sender->isLocal) unread->SetActive(true);
  if (!screenText) return;
  screenText->text +=
      "\n\r[" + sender->nickName + "] " + TranslateWord::GetWordTranslated("says:") + " " + message;
  Log("chat: [{}] {}", sender->nickName, message);
}

void ChatLobby::Clear() {
  if (screenText) screenText->text.clear();
  if (unread) unread->SetActive(false);
  if (InputFieldMessage) InputFieldMessage->SetText("");
}

Routine ChatLobby::AntiFlood() {
  float remaining = delay;
  while (remaining > 0) {
    // The doubled braces print as single ones: with half a second left the text reads "anti flood
    // {0.5}".
    if (antFlood) antFlood->text = fmt::format("anti flood {{{:.1f}}}", remaining);
    co_await NextFrame();
    remaining -= Time::deltaTime;
  }
  if (antFlood) antFlood->text.clear();
  // Send relies on this line to let the next message through; a delay of zero or less skips the
  // loop and comes straight here.
  canWrite = true;
}

void ChatLobby::OnOperationFailed(wire::OperationFailed::Operation operation, net::ErrorCode code,
                                  const std::string& message) {
  const std::string notice = chat::RefusalNotice(operation, code, message);
  if (notice.empty() || !refusedNotice || !gameObject()->activeInHierarchy()) return;
  refusedNotice->text = TranslateWord::GetWordTranslated(notice);
  // The earlier timer has to stop first: with a second refusal two seconds after the first, it
  // would wipe the new notice after one second instead of three.
  StopRoutine("HideRefusal");
  StartRoutine(HideRefusal(), "HideRefusal");
}

Routine ChatLobby::HideRefusal() {
  co_await Seconds(kRefusalSeconds);
  if (refusedNotice) refusedNotice->text.clear();
}

EF_STATIC_RESET(ChatLobby) { ChatLobby::instance = nullptr; }

EF_COMPONENT(ChatLobby) {
  t.Field("InputFieldMessage", &ChatLobby::InputFieldMessage)
      .Field("screenText", &ChatLobby::screenText)
      .Field("antFlood", &ChatLobby::antFlood)
      .Field("refusedNotice", &ChatLobby::refusedNotice)
      .Field("window", &ChatLobby::window)
      .Field("unread", &ChatLobby::unread)
      .Field("canWrite", &ChatLobby::canWrite)
      .Field("delay", &ChatLobby::delay)
      .Op("Send", &ChatLobby::Send)
      .Op("ToggleWindow", &ChatLobby::ToggleWindow)
      .Op("SendMessageNetwork", &ChatLobby::SendMessageNetwork)
      .Op("Clear", &ChatLobby::Clear);
}

}  // namespace ef
