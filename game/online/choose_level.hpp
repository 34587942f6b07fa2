#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/per_engine.hpp"
#include "net/client/net_stream.hpp"

namespace ef {

class Dropdown;
class Text;
class Toggle;

// The room's level list: the host picks a level, levels not yet open on this device
// carry a "[not finish]" tag and cannot be picked, the other device shows the host's
// choice, and a countdown starts the level once both players are ready.
class ChooseLevel : public Component, public net::StreamObserver {
 public:
  static inline PerEngine<ChooseLevel*> instance{nullptr};
  // Option layout: 0–19 normal levels, 20–49 easy levels, 50–79 purchasable levels.
  static constexpr int kOptions = 80;
  static constexpr int kFirstEasyOption = 20;

  std::string levelName = "lv01";
  Ref<Text> mapName;
  Ref<Dropdown> dropdown;
  int indice = kFirstEasyOption;
  std::vector<std::string> listLevelName;
  Ref<Toggle> myIsReady, anotherIsReady;
  float countdownTime = 5;
  float countdown = 5;
  bool go = false;
  std::string lastLangTag;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

  void ListDropDownLevels();
  void RemoveTags();
  bool IsLevelAvaliable(std::string name) const;
  // Whether option v may be chosen on this device: the menu's rule for its level.
  static bool OptionOpen(int v);
  void ChosenLevel(int value);
  // The arrow buttons beside the list: the open option before or after the chosen one.
  void PreviousLevel();
  void NextLevel();
  void IsReady();
  void AnotherPlayerIsReady();
  void ClearToggles();
  void OnSerializeView(net::NetStream& stream) override;

 private:
  void Step(int direction);
  std::string NameOf(int v) const;
  bool Host() const;
};

}  // namespace ef
