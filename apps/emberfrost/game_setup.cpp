#include "apps/emberfrost/game_setup.hpp"

#include "engine/core/engine.hpp"
#include "game/levels/level_source.hpp"
#include "game/play/solution_steps.hpp"

namespace ef {

void InstallGame(Engine& engine) {
  AddLevelSource(engine.Scenes());
  RegisterSolutionSteps();
}

}  // namespace ef
