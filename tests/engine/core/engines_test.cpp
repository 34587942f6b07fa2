/*
 * Runs two engines in one process and checks that neither sees the other's scene, clock, input or
 * per-engine statics. Names such as Input, Time and GameObject::Find act on the current engine,
 * which Engine::Scope changes for the length of a block. A call to Frame on an engine switches to
 * it and back by itself. Tally is the probe: it counts awakenings in a per-engine static and key
 * presses in the component.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/input/input.hpp"
#include "tests/support/temp_assets.hpp"

namespace ef {
namespace {

// Counts, per engine, the objects that woke and the Space presses each one saw.
class Tally : public Component {
 public:
  // One name with a separate value for each engine, starting at 0; the increment in Awake reaches
  // the engine that is current at that moment.
  static inline PerEngine<int> awake{0};
  int presses = 0;
  void Awake() override { ++awake; }
  void Update() override {
    if (Input::GetKeyDown(Key::Space)) ++presses;
  }
};
EF_COMPONENT(Tally) {}

// Looks in the current engine, so call it inside the right Scope and with the path of an active
// object that has a Tally: both results are used directly.
int PressesIn(const char* path) { return GameObject::Find(path)->GetComponent<Tally>()->presses; }

// Two devices in one process: each engine keeps its own scene, clock, input and
// statics, and the test never hands one engine's state to the other.
TEST(EnginesTest, TwoEnginesRunSideBySideEachWithItsOwnSceneTimeInputAndStatics) {
  DescribeTally(TypeRegistry::Get());
  test::TempAssets assets;
  assets.Write("config/build.json", R"({"scenes": ["one", "two"]})");
  assets.Write("scenes/one.json", R"({"objects": [{"name": "A", "components": [{"type": "Tally"}]}]})");
  assets.Write("scenes/two.json", R"({"objects": [{"name": "B", "components": [{"type": "Tally"}]},
                                                   {"name": "C", "components": [{"type": "Tally"}]}]})");
  Engine first, second;
  ASSERT_EQ(first.Scenes().LoadBuildList(), "");
  ASSERT_EQ(second.Scenes().LoadBuildList(), "");
  ASSERT_TRUE(first.LoadSceneNow("one"));
  ASSERT_TRUE(second.LoadSceneNow("two"));

  {
    // The key goes down in the second engine alone, since the Scope makes it current until the
    // closing brace.
    Engine::Scope scope(second);
    Input::SetKey(Key::Space, true);
  }
  // Three frames of 1/60 s make 0.05 s on the first clock, against one frame of 0.5 s on the
  // second, so a shared clock or frame count would fail the checks below.
  for (int i = 0; i < 3; ++i) first.Frame(1.f / 60);
  second.Frame(0.5f);

  {
    Engine::Scope scope(first);
    EXPECT_EQ(Engine::Instance().ActiveSceneName(), "one");
    EXPECT_EQ(Time::frameCount, 3);
    EXPECT_NEAR(Time::time, 0.05, 1e-6);
    EXPECT_EQ(Tally::awake, 1);
    EXPECT_EQ(PressesIn("A"), 0) << "Space went down on the other device";
    EXPECT_EQ(GameObject::Find("B"), nullptr);
  }
  {
    Engine::Scope scope(second);
    EXPECT_EQ(Engine::Instance().ActiveSceneName(), "two");
    EXPECT_EQ(Time::frameCount, 1);
    EXPECT_NEAR(Time::time, 0.5, 1e-6);
    EXPECT_EQ(Tally::awake, 2);
    EXPECT_EQ(PressesIn("B"), 1);
    EXPECT_EQ(PressesIn("C"), 1);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
  }
}

TEST(EnginesTest, AFrameRunsInItsOwnEngineAndGivesTheCurrentOneBack) {
  Engine first, second;
  EXPECT_EQ(&Engine::Instance(), &first) << "the first engine made stays current";
  second.Frame(0.25f);
  EXPECT_EQ(&Engine::Instance(), &first);
  EXPECT_EQ(Time::frameCount, 0) << "the first engine has run no frame";
  // From here to the end of the test the second engine is current, so the same frameCount now
  // reads its one frame.
  Engine::Scope scope(second);
  EXPECT_EQ(Time::frameCount, 1);
}

}  // namespace
}  // namespace ef
