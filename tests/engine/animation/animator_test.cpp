/*
 * Drives an Animator through whole engine frames and checks its states, pictures, moved children
 * and event calls. The fixture writes a controller file, builds an object named Fire with an
 * Animator, a Hero and a child named Head, and steps time in frames of 0.05 s. Tests set
 * parameters, run for a while and read the outcome from the Animator or from what Hero recorded.
 * The table at the end feeds faulty documents straight to the controller parser, without an
 * engine.
 */
#include "engine/animation/animator.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/time.hpp"
#include "tests/support/temp_assets.hpp"

namespace ef {
namespace {

// Receives the animation events and keeps a record: a count for pDie, and the arguments of
// OnAnimation in order of arrival.
class Hero : public Component {
 public:
  int deaths = 0;
  std::vector<std::string> heard;
  void pDie() { ++deaths; }
  void OnAnimation(std::string what) { heard.push_back(what); }
};
// The names given to Op are the ones the controller's events call in their "function" field, so
// the two must match.
EF_COMPONENT(Hero) { t.Op("pDie", &Hero::pDie).Op("OnAnimation", &Hero::OnAnimation); }

// Idle changes its picture at 0.5 s of a 1 s loop. Run lifts Head from y 1 to y 2 over 0.4 s and
// sends "step" at the start of each round. Die does not loop and calls pDie at its end, 0.5 s in.
const char* kHeroController = R"({
  "parameters": {"isRun": false, "isDie": false},
  "defaultState": "Idle",
  "states": {
    "Idle": {"length": 1, "loop": true, "frames": [{"time": 0, "sprite": "art/idle0.svg"},
                                                   {"time": 0.5, "sprite": "art/idle1.svg"}]},
    "Run": {"length": 0.4, "loop": true, "events": [{"time": 0, "function": "OnAnimation", "arg": "step"}],
            "keys": [{"time": 0, "path": "Head", "position": [0, 1]}, {"time": 0.4, "path": "Head", "position": [0, 2]}]},
    "Die": {"length": 0.5, "events": [{"time": "end", "function": "pDie"}]}
  },
  "transitions": [
    {"from": "Idle", "to": "Run", "when": {"isRun": true}},
    {"from": "Run", "to": "Idle", "when": {"isRun": false}},
    {"from": "Any", "to": "Die", "when": {"isDie": true}}
  ]})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hero has to be in the registry before BuildObjects meets its name in the JSON, and the
    // controller file has to exist before the Animator is asked for it.
    DescribeHero(TypeRegistry::Get());
    assets.Write("animations/hero.json", kHeroController);
    auto built = BuildObjects(nlohmann::json::parse(R"({"objects": [{"name": "Fire", "components": [
        {"type": "Animator", "controller": "hero"}, {"type": "Hero"}], "children": [{"name": "Head"}]}]})"),
                              "test.json", nullptr);
    Birth(built.roots);
    hero = built.roots.at(0);
    anim = hero->GetComponent<Animator>();
    ASSERT_NE(anim->Controller(), nullptr);
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest whole number of frames: 0.6 s gives 12. A bare cast could
    // drop one when the float division lands just below 12.
    for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) engine.Frame(0.05f);
  }
  int Deaths() { return hero->GetComponent<Hero>()->deaths; }

  // Declared before the engine, so the files are set up first and outlast it.
  test::TempAssets assets;
  Engine engine;
  GameObject* hero = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, EndEventCallsTheOperationOncePerPlay) {
  anim->SetBool("isDie", true);
  Run(0.4f);
  // 0.4 s of Die have run, 0.1 s short of its end, so pDie has not been called yet. The next 0.2 s
  // cross the end.
  EXPECT_EQ(anim->CurrentState(), "Die");
  EXPECT_EQ(Deaths(), 0);
  Run(0.2f);
  EXPECT_EQ(Deaths(), 1);
  Run(2);
  EXPECT_EQ(Deaths(), 1);  // the clip holds its last moment; "isDie" does not restart it
  anim->Play("Die");
  Run(1);
  EXPECT_EQ(Deaths(), 2);
}

TEST_F(AnimatorTest, TransitionsFollowTheParameters) {
  EXPECT_EQ(anim->CurrentState(), "Idle");
  anim->SetBool("isRun", true);
  Run(0.05f);
  EXPECT_EQ(anim->CurrentState(), "Run");
  EXPECT_TRUE(anim->GetBool("isRun"));
  anim->SetBool("isRun", false);
  Run(0.05f);
  EXPECT_EQ(anim->CurrentState(), "Idle");
  // Both flags are true, so the way from Idle to Run and the way from any state to Die are both
  // open. Two frames are enough to end in Die, whichever is taken first.
  anim->SetBool("isRun", true);
  anim->SetBool("isDie", true);
  Run(0.1f);
  EXPECT_EQ(anim->CurrentState(), "Die");  // from any state
}

TEST_F(AnimatorTest, ShowsPicturesKeysAndLoopEvents) {
  // 0.6 s lies past the picture change at 0.5 s. Another 0.5 s makes 1.1 s, which is 0.1 s into
  // the second round and back on the first picture.
  Run(0.6f);
  EXPECT_EQ(anim->CurrentPicture(), "art/idle1.svg");
  Run(0.5f);
  EXPECT_EQ(anim->CurrentPicture(), "art/idle0.svg");  // looped round
  anim->SetBool("isRun", true);
  Run(0.2f);  // the switch happens in the first frame, which already runs the new state
  // Head is halfway between its keys after 0.2 of 0.4 s, so y is halfway from 1 to 2.
  EXPECT_NEAR(hero->transform().Find("Head")->LocalPosition().y, 1.5f, 1e-4f);
  // Run has now played 0.6 s and passed its loop end at 0.4 s once, so the event at time 0 has
  // come twice.
  Run(0.4f);
  EXPECT_EQ(hero->GetComponent<Hero>()->heard, (std::vector<std::string>{"step", "step"}));
}

TEST_F(AnimatorTest, StandsStillWhenTimeScaleIsZeroOrDisabled) {
  anim->SetBool("isDie", true);
  Run(0.1f);
  Time::timeScale = 0;
  Run(3);
  EXPECT_EQ(Deaths(), 0);
  Time::timeScale = 1;
  anim->SetEnabled(false);
  Run(3);
  EXPECT_EQ(Deaths(), 0);
  anim->SetEnabled(true);
  // 0.1 s of Die ran before the two stops, so 0.5 s more carry it past its end. The 6 s spent
  // paused and disabled count for nothing.
  Run(0.5f);
  EXPECT_EQ(Deaths(), 1);
}

// name becomes part of the test's name, doc is the controller text, and where is the field path
// that must follow the file name in the error.
struct BadController {
  const char* name;
  const char* doc;
  const char* where;
};

// GoogleTest finds this by overload and prints the case's name instead of the bytes of the struct.
void PrintTo(const BadController& c, std::ostream* os) { *os << c.name; }

class BadControllerTable : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllerTable, NamesTheFaultyField) {
  std::string error;
  // A refused document gives a null controller, and the reason comes back through error.
  EXPECT_EQ(AnimatorController::Parse(nlohmann::json::parse(GetParam().doc), "hero.json", error), nullptr);
  EXPECT_NE(error.find(std::string("hero.json: ") + GetParam().where), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Controllers, BadControllerTable,
    ::testing::Values(
        BadController{"NoStates", R"({"states": {}})", "states"},
        BadController{"TextLength", R"({"states": {"Run": {"length": "long"}}})", "states.Run.length"},
        BadController{"EventWithoutName", R"({"states": {"A": {"events": [{"time": 0}]}}})",
                      "states.A.events[0].function"},
        BadController{"UnknownTarget", R"({"states": {"A": {}}, "transitions": [{"to": "B"}]})",
                      "transitions[0]"},
        BadController{"UnknownParameter",
                      R"({"states": {"A": {}}, "transitions": [{"to": "A", "when": {"x": true}}]})",
                      "transitions[0].when.x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ef
