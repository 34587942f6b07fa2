/*
 * Small components that change scenes or switch objects on and off. The two timed loaders count in
 * opposite ways: LoadingScenesControll runs countTime down in unscaled time, while
 * LoadLevelAfterTime adds up scaled game time. The others act only when called or when their
 * object is enabled or disabled.
 */
#include "game/menu/scene_flow.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/graphic.hpp"

namespace ef {
namespace {
// Long enough that the countdown does not fire again while the next scene loads.
constexpr float kAfterLoading = 150;
}  // namespace

void LoadingScenesControll::Update() {
  countTime -= Time::unscaledDeltaTime;
  if (countTime > 0) return;
  // Set before the load is asked for: left at or below 0, the countdown would ask for the scene
  // again on the next frame.
  countTime = kAfterLoading;
  SceneManager::LoadScene(NextScenes);
}

void LoadingScenesControll::Next() { SceneManager::LoadScene(NextScenes); }

void LoadLevelAfterTime::Update() {
  timeElaspsed += Time::deltaTime;
  // The comparison is strict, so a delay of 0 loads on the first frame with a positive deltaTime.
  if (timeElaspsed > delayBeforeLoading) SceneManager::LoadScene(sceneNameToLoad);
}

void GoToScene::GotToSceneName(std::string scenename) { SceneManager::LoadScene(scenename); }

void OnPanelDisable::OnDisable() { gameObject()->SetActive(false); }

void IgnoreUiRaycastWhenInactive::SetRaycast(bool on) {
  for (Graphic* g : gameObject()->GetComponents<Graphic>()) g->raycastTarget = on;
}

EF_COMPONENT(LoadingScenesControll) {
  t.Field("NextScenes", &LoadingScenesControll::NextScenes)
      .Field("countTime", &LoadingScenesControll::countTime)
      .Op("Next", &LoadingScenesControll::Next);
}

EF_COMPONENT(LoadLevelAfterTime) {
  t.Field("delayBeforeLoading", &LoadLevelAfterTime::delayBeforeLoading)
      .Field("sceneNameToLoad", &LoadLevelAfterTime::sceneNameToLoad)
      .Field("timeElaspsed", &LoadLevelAfterTime::timeElaspsed);
}

EF_COMPONENT(GoToScene) { t.Op("GotToSceneName", &GoToScene::GotToSceneName); }

EF_COMPONENT(OnPanelDisable) {}

EF_COMPONENT(IgnoreUiRaycastWhenInactive) {}

}  // namespace ef
