// The per-frame cost of the object loop: N objects with M components each.
// Target: 1,000 objects with 3 components under 0.1 ms per frame.
#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"

namespace {

class Ticker : public ef::Component {
 public:
  void Update() override { ++ticks; }
  void FixedUpdate() override { ++ticks; }
  long ticks = 0;
};

void BM_Frame(benchmark::State& state) {
  ef::Engine engine;
  const auto objects = state.range(0), components = state.range(1);
  for (long i = 0; i < objects; ++i) {
    auto* go = engine.CreateObject("o" + std::to_string(i));
    for (long c = 0; c < components; ++c) go->AddComponent<Ticker>();
  }
  engine.Frame(1.f / 60);
  for (auto _ : state) engine.Frame(1.f / 60);
  state.SetItemsProcessed(state.iterations() * objects * components);
}

}  // namespace

BENCHMARK(BM_Frame)->Args({1000, 3})->Args({100, 3})->Args({5000, 3})->Unit(benchmark::kMicrosecond);
