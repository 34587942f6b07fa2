#include "apps/emberfrost/game_setup.hpp"

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "game/ads/simulated_ad_host.hpp"
#include "game/levels/level_source.hpp"
#include "game/menu/game_report.hpp"
#include "game/play/solution_steps.hpp"
#include "game/state/is_multiplayer.hpp"
#include "net/client/online_mode.hpp"

namespace ef {

void InstallGame(Engine& engine) {
  AddLevelSource(engine.Scenes());
  RegisterSolutionSteps();
  engine.AddSystem<GameStateReport>();
  net::OnlineMode::SetQuery([] { return IsMultiplayer::Status; });
  // Headless runs keep the recording host, whose videos are watched at once, so
  // solutions and tests repeat exactly.
  if (!Application::isHeadless) AdBridge::SetHost(std::make_unique<SimulatedAdHost>());
}

}  // namespace ef
