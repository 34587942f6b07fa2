#pragma once

#include "engine/core/component.hpp"
#include "net/client/net_stream.hpp"

namespace ef {

class Button;
class InputManager;
class NetworkPlayerManager;
class Text;
class Toggle;

// The panels that take over an online level when something ends or interrupts it.
// The networked ones (game over, next level, restart vote) exist once on each
// device with one network identity, so a call from one reaches its twin.

// The dead player's panel: revive after a watched video, ask for a restart, or leave.
class DieNetwork : public Component {
 public:
  bool clicked = false;
  bool watched = false;

  void Watch();
  void RestartLevel();
  void LeaveScene();

 private:
  Routine Revive();
  Routine RestartWhenAlive();
  bool watching_ = false;
};

// Lives ran out: both players watch a video, then the host may restart.
class GameOverNetwok : public Component {
 public:
  Ref<GameObject> masterPlayer, otherPlayer, textWaitingOtherPlayer;
  Ref<Button> buttonWatch, buttonRestart, buttonOtherWatch;
  bool loop = false;
  bool otherPlayerConfirm = false;

  void Start() override;
  void OnEnable() override;
  void WatchVideo();
  void Restart();
  void Home();
  void OtherConfirm();
  void PunOtherConfirm();

 private:
  Routine AfterVideo();
  bool watching_ = false;
};

// The level is won: the partner says it is ready, the host goes on, plays again or both go home.
class NextLevelNetwork : public Component, public net::StreamObserver {
 public:
  Ref<InputManager> inputManager;
  Ref<NetworkPlayerManager> networkPlayerManager;
  Ref<GameObject> playAgainDisable, playAgainEnable, playerNoMaster, playerMaster, nextButton, watchButton;
  Ref<GameObject> waitingPartner;  // the host's line until its partner is ready
  Ref<Toggle> isReady;
  bool ready = false;
  bool playerAbandoned = false;
  bool clicked = false;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void IsReady();
  void IsReadyNetwork(bool value);
  void NextLevel();
  void PlayAgain();
  void Home();
  void PunBothPlayerSeeInterstitalAds();
  void OnSerializeView(net::NetStream& stream) override;
};

// A restart vote shown on both devices; the host restarts once both have voted.
class RestartLevelNetwork : public Component {
 public:
  bool playerMaster_Ready = false;
  bool otherPlayer_Ready = false;
  Ref<Toggle> togglePlayerMaster, toggleOtherPlayer;
  Ref<Text> textPlayerMaster, textOtherPlayer;
  Ref<GameObject> buttonRestart, buttonRestartDesactived;
  bool clicked = false;

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  void IsReady();
  void Restart();
  void Close();
  void MasterPlayerNetwork(bool value);
  void OtherPlayerNetwork(bool value);
  void PunBothPlayerSeeInterstitalAds();
  void CloseNetwork();
};

// "Wait before asking again", with the seconds of the restart cool-down left.
class RestartWaiting : public Component {
 public:
  Ref<Text> count;
  void Update() override;
};

// The partner left: a countdown to leaving, unless someone takes its place.
class FriendDisconnected : public Component {
 public:
  int minute = 3;
  int seconds = 59;
  int m_minute = 0;
  int m_seconds = 0;
  Ref<Text> textCountdown;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void GoHome();

 private:
  Routine Countdown();
  void Release();
};

// The notice shown while the partner's hero has not arrived; no behaviour of its own.
class CanvasWaitPlayer : public Component {};

// Shown while the partner is dead and this player is held: leave, or ask for a restart.
class FriendAds : public Component {
 public:
  Ref<GameObject> restartDisabled;
  bool clicked = false;

  void Update() override;
  void Home();
  void RestartLevel();
  void RestartButtonEnable(bool value);
};

}  // namespace ef
