#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/core/template_ref.hpp"
#include "game/play/online_match.hpp"
#include "net/client/client_listener.hpp"

namespace ef {

namespace net {
class NetClient;
class NetworkIdentity;
}  // namespace net

// The online half of every level: one networked hero per device in place of the
// scene's two, networked diamonds made by the host, the doors and the win relayed
// to both devices, the partner held while a player is dead, and the restart, next
// level, game over and leaving of the outcome panels. Off in local play.
class NetworkPlayerManager : public Component, public net::ClientListener, public OnlineMatch {
 public:
  static inline PerEngine<NetworkPlayerManager*> instance{nullptr};
  // Seconds before another restart may be asked for; kept across level loads.
  static inline PerEngine<float> _requestRestartLevelTime{0};

  std::vector<TemplateRef> prefabPlayers;   // 0 the ice hero, 1 the fire hero
  std::vector<TemplateRef> prefabKimCuong;  // by a diamond's colour code
  TemplateRef prefabGameOverUI, disconnected, prefaNextLevel, prefabRestartLevel, prefabTextAlertRestartLevel,
      prefabCanvasDragCamera, prefabPause, prefabPlayerDie;
  // The in-level chat: its controls, the bubble stack and the two bubbles; and the emoji object.
  TemplateRef chat, playerDialogue, redBox, blueBox, expressionSystem;
  std::string playerID;
  Ref<GameObject> myPlayer;
  bool allConnected = false;
  bool doorOpen = false;
  bool win = false;
  bool friendDisconnected = false;
  bool isPaused = false;
  bool masterElement = false;
  bool isFinishedCurrentLevel = false;
  float _fireGravityScale = 1.5f, _iceGravityScale = 1.5f;
  float _requestRestartLevel = 10;
  Ref<GameObject> buttonSwap;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The room's "objects destroyed" notice keeps its own name beside the component's end.
  using net::ClientListener::OnDestroy;

  std::string FindElementAvaliable();
  GameObject* AlertWaitPlayer();
  void RoomIsVisiable(bool value);
  void DisablePlayersNotNetwork();

  // Remote-call handlers.
  void DoorFire(bool value);
  void DoorIce(bool value);
  void Win(bool value);
  void InstantiateKimCuong();
  void MasterInstantiated();
  void PauseAnotherPlayer(bool value);
  void RestartLevelNetwork();
  void RestartButtonAnotherPlayerNetwork(bool value);
  void IsFinishedLevel(bool value);

  // The course of the match.
  void DieNetwork();
  void GameOver();
  // The partner's hero as its device reported it: dead (true) or back (false).
  void ShowPartnerDeath(bool dead);
  void IsPause(bool value);
  void Victory() override;
  void NextScene();
  // Whether the host's next button leads anywhere: a next level of the same mode.
  bool HasNextScene() const;
  void LeaveScene();
  void CheckRestartLevel() override;
  void RestartLevel();
  void FreezeCharacter(bool value);
  void RestartButtonAnotherPlayer(bool value);
  void FriendDisconnected();
  void ClearWindowMultiplayer();
  // The in-level chat and the emoji object.
  void InstantiaeChat();
  void InstantiateExpression();
  void AddMessage(const std::string& message);
  // Remote call "MessageNetwork": the colour argument is not what colours the bubble,
  // the element the server-stamped sender plays in this match is.
  void MessageNetwork(std::string message, std::string colour);
  void DeletaBoxMessage(GameObject* box);
  // The networked hero played by that room member, when it is here.
  GameObject* HeroOfActor(int actor) const;

  void LeaveMatch() override { LeaveScene(); }
  bool IsRoomHost() const override;
  int PlayerCount() const;

  void OnPlayerEnteredRoom(const net::Player& player) override;
  void OnPlayerLeftRoom(const net::Player& player) override;
  void OnOperationFailed(wire::OperationFailed::Operation operation, net::ErrorCode code,
                         const std::string& message) override;

 private:
  Routine InstantiatePlayer();
  Routine ILeaveScene();
  Routine FriendDisconnectedLater();
  Routine DeleteBoxLater(Ref<GameObject> box);
  // "Fire" or "Ice" for the running call's sender; "" when it plays no hero here.
  std::string SenderElement() const;
  net::NetClient* Client() const;
  net::NetworkIdentity* Identity() const;
  // The hero of that tag that another device plays, when there is one.
  GameObject* PartnerHero(const char* tag) const;
  GameObject* NetworkHero(const char* tag) const;
  void Spawn(const std::string& element);
  // Replaces the scene's diamonds once they have counted themselves.
  void ReplaceDiamonds();
  // Applies a partner's "Win" once both doors have been reported by their players.
  void TakeWinWhenDoorsReported();

  bool fireReported_ = false, iceReported_ = false;
  bool winAsked_ = false;
  bool replaceDiamonds_ = false;
  bool frozen_ = false;
  bool leaving_ = false;
  Ref<GameObject> waitNotice_;
};

}  // namespace ef
