// Simulated frames of a whole level headless (no drawing), as a solution replay
// runs them. Target: at least 300 times faster than real time at 60 frames per second.
#include <benchmark/benchmark.h>

#include "apps/emberfrost/game_setup.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/resources/assets.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/levels/level_source.hpp"

namespace {

void BM_LevelFrame(benchmark::State& state, const char* level) {
  ef::SetAssetRoot(EF_BENCH_ASSETS);
  ef::RegisterGame(ef::TypeRegistry::Get());
  ef::Engine engine;
  if (!engine.Scenes().LoadBuildList().empty()) return state.SkipWithError("no build list");
  ef::AddLevelSource(engine.Scenes());
  if (!engine.LoadSceneNow(level)) return state.SkipWithError("level did not load");
  for (int i = 0; i < 60; ++i) engine.Frame(1.f / 60);
  for (auto _ : state) engine.Frame(1.f / 60);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(BM_LevelFrame, EasyModelv5, "EasyModelv5")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, EasyModelv1, "EasyModelv1")->Unit(benchmark::kMicrosecond);
