/*
 * Passes the game's static scene calls on to the Engine instance. A build index is first turned
 * into a name; one outside the build list is logged and requests no load.
 */
#include "engine/core/scene_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace ef {

void SceneManager::LoadScene(const std::string& name) { Engine::Instance().RequestLoad(name); }

void SceneManager::LoadScene(int buildIndex) {
  std::string name = Engine::Instance().Scenes().NameAt(buildIndex);
  if (name.empty()) {
    LogError("no scene at build index {}", buildIndex);
    return;
  }
  Engine::Instance().RequestLoad(name);
}

Scene SceneManager::GetActiveScene() {
  auto& engine = Engine::Instance();
  return {engine.ActiveSceneName(), engine.ActiveSceneIndex()};
}

int SceneManager::SceneCountInBuildSettings() { return Engine::Instance().Scenes().Count(); }

}  // namespace ef
