#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace ef {

// A loading screen: after countTime real seconds (so also while the game is paused)
// it loads NextScenes; Next skips the wait.
class LoadingScenesControll : public Component {
 public:
  std::string NextScenes;
  float countTime = 5;

  void OnEnable() override { countTime = 5; }
  void Update() override;
  void Next();
};

// Loads sceneNameToLoad once delayBeforeLoading seconds of game time have passed.
class LoadLevelAfterTime : public Component {
 public:
  float delayBeforeLoading = 10;
  std::string sceneNameToLoad;
  float timeElaspsed = 0;

  void Update() override;
};

// A button's way to a scene by name.
class GoToScene : public Component {
 public:
  void GotToSceneName(std::string scenename);
};

// A panel that closes with its parent, so it is shut when the parent opens again.
class OnPanelDisable : public Component {
 public:
  void OnDisable() override;
};

// The object's pictures catch the pointer only while it is shown and this is on.
class IgnoreUiRaycastWhenInactive : public Component {
 public:
  void OnEnable() override { SetRaycast(true); }
  void OnDisable() override { SetRaycast(false); }

 private:
  void SetRaycast(bool on);
};

}  // namespace ef
