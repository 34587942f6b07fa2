// The CPU time of one 1280×720 frame of the widget demo drawn offscreen (world,
// canvases, text): the software renderer's worst case. Target: under 8 ms.
#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/render/register_render.hpp"
#include "engine/render/render_system.hpp"
#include "engine/resources/assets.hpp"
#include "engine/ui/register_ui.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

void BM_WidgetDemoFrame(benchmark::State& state) {
  ef::SetAssetRoot(EF_BENCH_ASSETS);
  ef::RegisterRender(ef::TypeRegistry::Get());
  ef::RegisterUi(ef::TypeRegistry::Get());
  ef::Engine engine;
  std::string error;
  ef::RenderSystem* renderer = ef::InstallRenderer(engine, true, error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  ef::InstallUi(engine);
  renderer->SetDrawing(true);
  if (!engine.LoadSceneNow("demo_widgets")) {
    state.SkipWithError("demo_widgets did not load");
    return;
  }
  engine.Frame(1.f / 60);  // pictures and texts are rasterized once, then cached
  for (auto _ : state) engine.Frame(1.f / 60);
}

}  // namespace

BENCHMARK(BM_WidgetDemoFrame)->Unit(benchmark::kMillisecond);
