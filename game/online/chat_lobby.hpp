#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/core/routine.hpp"
#include "net/client/client_listener.hpp"

namespace ef {

class InputField;
class Text;

// The room screen's chat before the match: one log that both devices append to,
// one line allowed per `delay` seconds ("anti flood"). Each line is shown with the
// nickname of the member the server says sent it. The chat opens as a window over
// the room; a mark on its button tells of a partner's line while it is closed, and
// Return in the input sends.
class ChatLobby : public Component, public net::ClientListener {
 public:
  static inline PerEngine<ChatLobby*> instance{nullptr};

  Ref<InputField> InputFieldMessage;
  Ref<Text> screenText;
  Ref<Text> antFlood;
  Ref<Text> refusedNotice;  // says why the server turned the last line away
  Ref<GameObject> window, unread;
  bool canWrite = true;
  float delay = 1.0f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // The room's "objects destroyed" notice keeps its own name beside the component's end.
  using net::ClientListener::OnDestroy;
  void Update() override;
  void LateUpdate() override;

  void Send();
  void ToggleWindow();
  // Remote call "SendMessageNetwork": the nickname argument is not shown (see above).
  void SendMessageNetwork(std::string message, std::string nickname);
  // The ready reset: the log and the input are emptied.
  void Clear();

  void OnOperationFailed(wire::OperationFailed::Operation operation, net::ErrorCode code,
                         const std::string& message) override;

 private:
  Routine AntiFlood();
  Routine HideRefusal();
  bool typing_ = false;  // the input was being typed in at the end of the last frame
  bool keepTyping_ = false;
};

}  // namespace ef
