#include "apps/emberfrost/game_setup.hpp"

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "game/ads/simulated_ad_host.hpp"
#include "game/levels/level_source.hpp"
#include "game/play/solution_steps.hpp"

namespace ef {

void InstallGame(Engine& engine) {
  AddLevelSource(engine.Scenes());
  RegisterSolutionSteps();
  // Headless runs keep the recording host, whose videos are watched at once, so
  // solutions and tests repeat exactly.
  if (!Application::isHeadless) AdBridge::SetHost(std::make_unique<SimulatedAdHost>());
}

}  // namespace ef
