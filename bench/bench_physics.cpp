// Steps of a level-sized world (200 static tiles, 10 moving bodies, 20 trigger
// areas) through the engine's physics adapter and through raw Box2D. The adapter
// should cost at most 1.2x raw Box2D: see the "ratio" counter of AdapterVsRaw.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace {

constexpr int kTiles = 200, kBodies = 10, kTriggers = 20;

// Where things are: a floor of 100 tiles, 100 more as ledges, bodies dropped on the
// floor and trigger areas spread over it.
ef::Vec2 TileAt(int i) { return i < 100 ? ef::Vec2(i - 50.f, 0) : ef::Vec2((i - 150) * 1.f, 4.f + (i % 5)); }
ef::Vec2 BodyAt(int i) { return {i * 9.f - 45, 1.5f}; }
ef::Vec2 TriggerAt(int i) { return {i * 4.5f - 45, 1.5f}; }

struct AdapterWorld {
  ef::Engine engine;
  ef::PhysicsSystem* physics = nullptr;

  AdapterWorld() {
    ef::GameObject* level = engine.CreateObject("Level");
    for (int i = 0; i < kTiles; ++i) {
      auto* tile = engine.CreateObject("Tile", level);
      tile->transform().SetLocalPosition(TileAt(i));
      tile->AddComponent<ef::BoxCollider2D>();
    }
    for (int i = 0; i < kTriggers; ++i) {
      auto* zone = engine.CreateObject("Zone", level);
      zone->transform().SetLocalPosition(TriggerAt(i));
      zone->AddComponent<ef::BoxCollider2D>()->isTrigger = true;
    }
    for (int i = 0; i < kBodies; ++i) {
      auto* hero = engine.CreateObject("Hero", level);
      hero->transform().SetLocalPosition(BodyAt(i));
      hero->AddComponent<ef::Rigidbody2D>()->fixedRotation = true;
      hero->AddComponent<ef::BoxCollider2D>()->size = {0.5f, 0.5f};
    }
    physics = &ef::PhysicsSystem::Get();
    physics->Sync();
    physics->World().SetAllowSleeping(false);  // heroes are always on the move
  }
  void Step() { physics->FixedStep(0.02f); }
};

struct RawWorld {
  b2World world{b2Vec2(0, -9.81f)};

  RawWorld() {
    world.SetAllowSleeping(false);
    auto add = [&](ef::Vec2 at, b2BodyType type, float half, bool sensor) {
      b2BodyDef def;
      def.type = type;
      def.position.Set(at.x, at.y);
      def.fixedRotation = type == b2_dynamicBody;
      b2PolygonShape box;
      box.SetAsBox(half, half);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.isSensor = sensor;
      fixture.density = 1;
      fixture.friction = 0.4f;
      world.CreateBody(&def)->CreateFixture(&fixture);
    };
    for (int i = 0; i < kTiles; ++i) add(TileAt(i), b2_staticBody, 0.5f, false);
    for (int i = 0; i < kTriggers; ++i) add(TriggerAt(i), b2_staticBody, 0.5f, true);
    for (int i = 0; i < kBodies; ++i) add(BodyAt(i), b2_dynamicBody, 0.25f, false);
  }
  void Step() { world.Step(0.02f, 8, 3); }
};

void Adapter(benchmark::State& state) {
  AdapterWorld w;
  for (auto _ : state) w.Step();
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Adapter);

void RawBox2D(benchmark::State& state) {
  RawWorld w;
  for (auto _ : state) w.Step();
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RawBox2D);

// Both worlds stepped in turn in one run, so both see the same machine load.
void AdapterVsRaw(benchmark::State& state) {
  auto adapter = std::make_unique<AdapterWorld>();
  RawWorld raw;
  using Clock = std::chrono::steady_clock;
  Clock::duration adapterTime{}, rawTime{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    adapter->Step();
    auto t1 = Clock::now();
    raw.Step();
    auto t2 = Clock::now();
    adapterTime += t1 - t0;
    rawTime += t2 - t1;
  }
  state.counters["ratio"] = std::chrono::duration<double>(adapterTime).count() /
                            std::max(1e-12, std::chrono::duration<double>(rawTime).count());
}
BENCHMARK(AdapterVsRaw);

}  // namespace
