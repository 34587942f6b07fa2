// Simulated frames of a whole level headless, set up as the game sets up a headless
// run: undrawn, as a solution replay runs them (target: at least 300 times faster
// than real time at 60 frames per second), and drawn offscreen. Both count the heap
// allocations of a steady frame, which should be none.
#include <benchmark/benchmark.h>

#include <string>

#include "apps/emberfrost/game_setup.hpp"
#include "bench/alloc_counter.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/render_system.hpp"
#include "engine/resources/assets.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

constexpr float kFrame = 1.f / 60;
// Frames before measuring: the heroes land, the opening animations run their first
// rounds, pictures are rasterized at the sizes drawn, and the lists (the renderer's
// command queue too) grow to the size they keep.
constexpr int kWarmUpFrames = 600;

void BM_LevelFrame(benchmark::State& state, const char* level, bool drawn) {
  ef::SetAssetRoot(EF_BENCH_ASSETS);
  ef::Application::isHeadless = true;
  ef::RegisterGame(ef::TypeRegistry::Get());
  ef::Engine engine;
  if (!engine.Scenes().LoadBuildList().empty()) return state.SkipWithError("no build list");
  ef::InstallGame(engine);
  engine.AddSystem<ef::InputFrameSystem>();
  std::string error;
  ef::RenderSystem* renderer = ef::InstallRenderer(engine, true, error);
  if (!renderer) return state.SkipWithError(error.c_str());
  ef::InstallUi(engine);
  ef::InstallAudio(engine, true);
  renderer->SetDrawing(drawn);
  if (!engine.LoadSceneNow(level)) return state.SkipWithError("level did not load");
  for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame(kFrame);

  ef::bench::TraceAllocations(true);
  const uint64_t before = ef::bench::AllocationsOnThisThread();
  for (auto _ : state) engine.Frame(kFrame);
  const uint64_t made = ef::bench::AllocationsOnThisThread() - before;
  ef::bench::TraceAllocations(false);

  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(made) / frames;
  state.counters["x_real_time"] = benchmark::Counter(frames * kFrame, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(BM_LevelFrame, EasyModelv5, "EasyModelv5", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, EasyModelv1, "EasyModelv1", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, EasyModelv1_drawn, "EasyModelv1", true)->Unit(benchmark::kMillisecond);
