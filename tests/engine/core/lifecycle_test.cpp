/*
 * Pins down when the engine calls a component's methods and what activation, destruction,
 * parenting and searching do to its objects. Probe writes each call it gets into the shared list
 * calls, and the tests compare that list with the expected order. Many tests clear the list
 * halfway, to look at the calls of a single step. Changes such as SetActive take effect at once,
 * while Start and the removal of destroyed objects wait for a frame, so the place of each Frame
 * call matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"

namespace ef {
namespace {

// Outlives the single test, which is why SetUp clears it.
std::vector<std::string> calls;

class Probe : public Component {
 public:
  // Goes in front of each recorded call, so the entries of several probes can be told apart.
  std::string label = "p";
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void Start() override { calls.push_back(label + ".Start"); }
  void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
  void Update() override { calls.push_back(label + ".Update"); }
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// On an active object Awake and OnEnable have already run when AddComponent returns, so those two
// are recorded under the default "p" and the given label shows from then on.
Probe* AddProbe(GameObject* go, const std::string& label) {
  auto* p = go->AddComponent<Probe>();
  p->label = label;
  return p;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  Engine engine;
};

TEST_F(LifecycleTest, FirstFrameRunsStartThenFixedThenUpdateThenLate) {
  auto* go = engine.CreateObject("a");
  go->AddComponent<Probe>();  // label is set after Awake, so Awake reads the default
  calls.clear();
  // The frame is as long as one fixed step of 0.02 s, so FixedUpdate appears exactly once.
  engine.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  auto* go = engine.CreateObject("a");
  AddProbe(go, "p");
  struct Case {
    float scale;
    int frames;
    int expectedSteps;
  };
  // 60 frames of 1/60 s are 50 steps of 0.02 s; half speed gives 25; paused gives none.
  for (Case c : {Case{1.f, 60, 50}, Case{0.5f, 60, 25}, Case{0.f, 60, 0}}) {
    Time::timeScale = c.scale;
    calls.clear();
    for (int i = 0; i < c.frames; ++i) engine.Frame(1.f / 60);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.FixedUpdate"), c.expectedSteps)
        << "scale " << c.scale;
    // Update follows frames and not scaled time: it still runs 60 times at scale 0, where no fixed
    // step happens.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.Update"), c.frames);
  }
}

TEST_F(LifecycleTest, InactiveParentDefersAwakeUntilActivated) {
  auto* parent = engine.CreateObject("parent");
  // The parent is off before the child exists, so the child is inactive through its parent,
  // although nobody has turned the child itself off.
  parent->SetActive(false);
  auto* child = engine.CreateObject("child", parent);
  calls.clear();
  auto* probe = child->AddComponent<Probe>();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  engine.Frame(0.01f);
  EXPECT_TRUE(calls.empty()) << "no Start or Update while inactive";

  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  // Both calls come from within SetActive, without a frame in between; Start follows in the next
  // frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  calls.clear();
  engine.Frame(0.01f);
  EXPECT_EQ(calls.front(), "p.Start");

  calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable"}));
  EXPECT_TRUE(probe->enabled()) << "deactivating the object leaves the component's own flag";
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButKeepsItsObjectActive) {
  auto* go = engine.CreateObject("a");
  auto* p = AddProbe(go, "p");
  engine.Frame(0.01f);
  calls.clear();
  p->SetEnabled(false);
  // A whole frame passes with the component off, and the list still holds just the OnDisable from
  // the line before.
  engine.Frame(0.01f);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable"}));
  calls.clear();
  p->SetEnabled(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndThenReadsNull) {
  auto* go = engine.CreateObject("doomed");
  auto* child = engine.CreateObject("child", go);
  AddProbe(child, "c");
  // These references turn false once their object is gone. The plain pointers go and child must
  // not be used after that frame, so the checks go through the references.
  Ref<GameObject> ref(go);
  Ref<Probe> probeRef(child->GetComponent<Probe>());
  engine.Frame(0.01f);

  calls.clear();
  Destroy(go);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  engine.Frame(0.01f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
  // Destroying the parent reaches the child's component as well: it is disabled first, and
  // OnDestroy is the last call recorded.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "c.OnDisable"), calls.end());
  EXPECT_EQ(calls.back(), "c.OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsScaledTime) {
  auto* go = engine.CreateObject("later");
  Ref<GameObject> ref(go);
  Destroy(go, 0.5f);
  // 29 frames are about 0.483 s, just short of the delay; the 30th reaches 0.5 s and the object
  // goes in that same frame.
  for (int i = 0; i < 29; ++i) engine.Frame(1.f / 60);
  EXPECT_TRUE(ref);
  engine.Frame(1.f / 60);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  auto* go = engine.CreateObject("a");
  auto* p = AddProbe(go, "p");
  Ref<Probe> ref(p);
  // Given a component instead of an object, Destroy removes that alone; go is still found by name
  // after the frame.
  Destroy(p);
  engine.Frame(0.01f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(GameObject::Find("a"), go);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPositionOrLocal) {
  auto* platform = engine.CreateObject("platform");
  platform->transform().SetPosition({10, 2, 0});
  auto* hero = engine.CreateObject("hero");
  hero->transform().SetPosition({11, 3, 0});

  // With true the world position stays and the local one is worked out from it: (11, 3) less the
  // platform's (10, 2) gives (1, 1).
  hero->transform().SetParent(&platform->transform(), true);
  EXPECT_EQ(hero->transform().Position(), Vec3(11, 3, 0));
  EXPECT_EQ(hero->transform().LocalPosition(), Vec3(1, 1, 0));
  platform->transform().Translate({1, 0, 0});
  EXPECT_EQ(hero->transform().Position(), Vec3(12, 3, 0)) << "a child rides along";

  // With false the local position (1, 1, 0) is kept, and without a parent it is the world position
  // too, so the hero jumps there from (12, 3, 0).
  hero->transform().SetParent(nullptr, false);
  EXPECT_EQ(hero->transform().Position(), Vec3(1, 1, 0));
}

TEST_F(LifecycleTest, FindersSeeActiveObjectsOnly) {
  auto* canvas = engine.CreateObject("CanvasController");
  auto* button = engine.CreateObject("ButtonA", canvas);
  button->tag = "btn";
  auto* hidden = engine.CreateObject("ButtonB", canvas);
  hidden->tag = "btn";
  hidden->SetActive(false);

  EXPECT_EQ(GameObject::Find("CanvasController/ButtonA"), button);
  EXPECT_EQ(GameObject::Find("CanvasController/ButtonB"), nullptr);
  // A bare name finds an object below another one too, not just at the top of the scene.
  EXPECT_EQ(GameObject::Find("ButtonA"), button);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("btn"), std::vector<GameObject*>{button});
  EXPECT_EQ(canvas->transform().Find("ButtonB")->gameObject(), hidden)
      << "a path below an object finds inactive children";

  AddProbe(button, "a");
  AddProbe(hidden, "b");
  EXPECT_EQ(canvas->GetComponentsInChildren<Probe>().size(), 1u);
  // The argument true takes in inactive objects as well. The size is asserted before the elements
  // are read, and they come in the order the children were made.
  auto all = canvas->GetComponentsInChildren<Probe>(true);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->label, "a");
  EXPECT_EQ(all[1]->label, "b");
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 2u);
}

TEST(QuaternionTest, ViewAxisTurnAndOtherAxes) {
  Quat z = Quat::AngleAxis(90, {0, 0, 1});
  // A quarter turn about z takes the x axis to the y axis, which fixes the direction of positive
  // angles.
  Vec3 r = z.Rotate({1, 0, 0});
  EXPECT_NEAR(r.x, 0, 1e-5);
  EXPECT_NEAR(r.y, 1, 1e-5);
  EXPECT_NEAR(z.ZDegrees(), 90, 1e-4);
  // Three different angles go in and must come back on their own axes, so a mix-up in the order of
  // the turns would show.
  Vec3 e = Quat::Euler(30, 40, 50).EulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 40, 1e-3);
  EXPECT_NEAR(e.z, 50, 1e-3);
}

}  // namespace
}  // namespace ef
