/*
 * Names the room member behind the remote call being handled, and turns a failed operation's code
 * and message into the notice its sender reads.
 */
#include "game/online/chat_common.hpp"

#include "net/client/net_system.hpp"
#include "net/client/network_scene.hpp"

namespace ef::chat {
namespace {

net::NetClient* Client() {
  auto* system = net::NetSystem::Find();
  return system ? &system->Client() : nullptr;
}

}  // namespace

const net::Player* SenderOfRunningCall() {
  auto* client = Client();
  auto* scene = net::NetworkScene::Current();
  // A sender number of 0 means no sender, so the member lookup is never tried with it.
  if (!client || !scene || scene->CallSender() == 0) return nullptr;
  return client->PlayerByActor(scene->CallSender());
}

std::string RefusalNotice(wire::OperationFailed::Operation operation, net::ErrorCode code,
                          const std::string& message) {
  if (operation != wire::OperationFailed::CALL) return "";
  // A substring test: a failure counts as chat when its message merely contains one of these call
  // names, wherever it stands in the text.
  const bool chatCall = message.find("SendMessageNetwork") != std::string::npos ||
                        message.find("MessageNetwork") != std::string::npos ||
                        message.find("PunSendExpression") != std::string::npos;
  if (!chatCall) return "";
  if (code == wire::RATE_LIMITED) return "Too many messages at once: wait a moment before the next.";
  if (code == wire::MALFORMED_MESSAGE) return "That message is too long to send.";
  return "";
}

}  // namespace ef::chat
