// The in-level chat of an online match: the chat controls and the bubble stack
// above this device's hero, each line a bubble in the colour of the element its
// sender plays; and the emoji object each device brings into the level.
#include "engine/animation/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/online/chat_bubbles.hpp"
#include "game/online/chat_common.hpp"
#include "game/online/network_player_manager.hpp"
#include "game/online/room_protocol.hpp"
#include "net/client/net_system.hpp"
#include "net/client/network_identity.hpp"

namespace ef {
namespace {

constexpr float kBubbleSeconds = 5;

// The bubble's removal animation ends in BoxResize.Delete; a bubble without one goes at once.
void StartRemoval(GameObject* box) {
  if (auto* animator = box->GetComponent<Animator>(); animator && animator->Controller())
    animator->SetBool("Delete", true);
  else if (auto* resize = box->GetComponent<BoxResize>())
    resize->Delete();
  else
    Destroy(box);
}

}  // namespace

void NetworkPlayerManager::InstantiaeChat() {
  if (!chat.empty()) chat.Instantiate();
  if (playerDialogue.empty()) return;
  GameObject* stack = playerDialogue.Instantiate();
  if (!stack) return;
  stack->name = "MessageBox";
  if (auto* follow = stack->GetComponent<BoxMessageFollowPlayer>(); follow && myPlayer)
    follow->target = myPlayer;
}

void NetworkPlayerManager::InstantiateExpression() {
  auto* scene = net::NetworkScene::Current();
  if (scene && !expressionSystem.empty()) scene->Instantiate(expressionSystem.path, {});
}

void NetworkPlayerManager::AddMessage(const std::string& message) {
  if (auto* identity = Identity()) net::Send(*identity, calls::MessageNetwork, message, playerID);
}

GameObject* NetworkPlayerManager::HeroOfActor(int actor) const {
  for (const char* tag : {"Player", "PlayerIce"})
    for (GameObject* hero : GameObject::FindGameObjectsWithTag(tag))
      if (auto* identity = hero->GetComponent<net::NetworkIdentity>();
          identity && actor != 0 && identity->OwnerActor() == actor)
        return hero;
  return nullptr;
}

// This device's own lines take its own element; the partner's the element of the
// hero the partner plays, or, before that hero is here, the other one.
std::string NetworkPlayerManager::SenderElement() const {
  const net::Player* sender = chat::SenderOfRunningCall();
  if (!sender) return "";
  if (sender->isLocal) return playerID;
  if (GameObject* hero = HeroOfActor(sender->actorNumber)) return hero->tag == "Player" ? "Fire" : "Ice";
  if (playerID.empty()) return "";
  return playerID == "Fire" ? "Ice" : "Fire";
}

void NetworkPlayerManager::MessageNetwork(std::string message, std::string) {
  GameObject* stack = GameObject::Find("MessageBox");
  if (!stack) return;
  const std::string colour = SenderElement();
  const bool fire = colour == words::ColourFire;
  if (!fire && colour != words::ColourIce) return;
  const TemplateRef& bubble = fire ? redBox : blueBox;
  Transform* ordering = stack->transform().Find("OrderingBox");
  if (bubble.empty() || !ordering) return;
  GameObject* box = bubble.Instantiate(ordering->gameObject());
  if (!box) return;
  box->name = fire ? "messageRed" : "messageBlue";
  box->transform().SetLocalPosition({});
  if (auto* order = ordering->gameObject()->GetComponent<BoxOrdering>()) order->AddBox(box);
  if (auto* text = box->GetComponentInChildren<Text>(true)) text->text = message;
  Log("chat: {} says: {}", colour, message);
  DeletaBoxMessage(box);
}

void NetworkPlayerManager::DeletaBoxMessage(GameObject* box) {
  if (box) StartRoutine(DeleteBoxLater(Ref<GameObject>(box)));
}

Routine NetworkPlayerManager::DeleteBoxLater(Ref<GameObject> box) {
  co_await Seconds(kBubbleSeconds);
  if (box) StartRemoval(box.get());
}

void NetworkPlayerManager::OnOperationFailed(wire::OperationFailed::Operation operation, net::ErrorCode code,
                                             const std::string& message) {
  const std::string notice = chat::RefusalNotice(operation, code, message);
  if (notice.empty()) return;
  Log("chat: {}", notice);
  if (auto* controls = FindObjectOfType<ChatNetwork>()) controls->ShowRefusal(notice);
}

}  // namespace ef
