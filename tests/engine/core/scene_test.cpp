/*
 * Runs scenes and templates from JSON files through loading, instantiating, validating and
 * dumping. The fixture writes a small set of assets and a build list, and tests add further files
 * when they need them. Door carries a field of many kinds, so one component exercises the reading
 * of values, references, lists and events. Later tests feed in broken input and check that the
 * error names the file, the object and the field, and that no object is left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/validator.hpp"
#include "tests/support/temp_assets.hpp"

namespace ef {
namespace {

// The starting values of open, code and speed differ from those in kGate, so a field the loader
// skipped shows up as its default.
class Door : public Component {
 public:
  bool open = false;
  int code = 0;
  float speed = 1;
  std::string label;
  Vec3 spot;
  Color tint;
  Ref<GameObject> target;
  Ref<Door> partner;
  std::vector<Ref<GameObject>> lamps;
  TemplateRef spawn;
  Event<> onOpen;
  int opened = 0;
  void Open() { ++opened; }
  void SetCode(int c) { code = c; }
};

// Required() belongs to the field named just before it, target. A Door whose target is missing or
// does not resolve is reported by the validator.
EF_COMPONENT(Door) {
  t.Field("open", &Door::open)
      .Field("code", &Door::code)
      .Field("speed", &Door::speed)
      .Field("label", &Door::label)
      .Field("spot", &Door::spot)
      .Field("tint", &Door::tint)
      .Field("target", &Door::target)
      .Required()
      .Field("partner", &Door::partner)
      .Field("lamps", &Door::lamps)
      .Field("spawn", &Door::spawn)
      .Field("onOpen", &Door::onOpen)
      .Op("Open", &Door::Open)
      .Op("SetCode", &Door::SetCode);
}

// Marks its object as it wakes, so the object outlives a scene change. Loading the same scene
// again builds a second one beside it.
class Keeper : public Component {
 public:
  void Awake() override { DontDestroyOnLoad(gameObject()); }
};
EF_COMPONENT(Keeper) {}

// References are paths from the template's root: "Gate/Lamp" is a child object and "Gate#Door" is
// the Door on Gate. Two numbers are enough for a position, z then being 0. The onOpen entry calls
// SetCode(42) on the template's own door, which turns code from 7 into 42.
const char* kGate = R"({"objects": [
  {"name": "Gate", "components": [
    {"type": "Door", "open": true, "code": 7, "speed": 2.5, "label": "east", "spot": [1, 2],
     "tint": "#FF8000", "target": "Gate/Lamp", "partner": "Gate#Door", "lamps": ["Gate/Lamp", "Gate"],
     "onOpen": [{"target": "Gate", "component": "Door", "method": "SetCode", "arg": 42}]}],
   "children": [{"name": "Lamp", "position": [0, 3]}]}
]})";

// The order in build.json gives the build indices: "first" is 0 and "second" is 1. Scenes and
// templates are asked for by their path below their folder, without the extension. As assets is
// declared before engine, it is built first and destroyed last.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DescribeDoor(TypeRegistry::Get());
    DescribeKeeper(TypeRegistry::Get());
    assets.Write("config/build.json", R"({"scenes": ["first", "second"]})");
    assets.Write("scenes/first.json",
                 R"({"objects": [{"name": "A"}, {"name": "Kept", "components": [{"type": "Keeper"}]}]})");
    assets.Write("scenes/second.json", R"({"objects": [{"name": "B"}]})");
    assets.Write("templates/Props/Gate.json", kGate);
    // An empty string means the list was read; otherwise the text is the error and the test stops
    // here.
    ASSERT_EQ(engine.Scenes().LoadBuildList(), "");
  }
  test::TempAssets assets;
  Engine engine;
};

TEST_F(SceneTest, LoadsByNameAndIndexOnTheNextFrameKeepingSurvivors) {
  ASSERT_TRUE(engine.LoadSceneNow("first"));
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  // LoadSceneNow has swapped scenes by the time it returns, whereas LoadScene only asks for the
  // change and the next Frame carries it out.
  SceneManager::LoadScene(1);
  EXPECT_NE(GameObject::Find("A"), nullptr) << "the load waits for the next frame";
  engine.Frame(0.01f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "second");
  EXPECT_EQ(GameObject::Find("A"), nullptr);
  EXPECT_NE(GameObject::Find("B"), nullptr);
  EXPECT_NE(GameObject::Find("Kept"), nullptr);
  SceneManager::LoadScene("first");
  engine.Frame(0.01f);
  // Objects given no tag carry "Untagged", so this counts everything that is alive.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 3u)
      << "A, the kept object and the new Kept";
}

// Leaves its parent when the parent is taken down, as a hero leaves a platform.
class Jumper : public Component {
 public:
  // A plain deactivation also ends up here; testing IsDestroyed limits the jump to the case where
  // the parent itself is going. Root objects have no parent, hence the null check.
  void OnDisable() override {
    if (GameObject* p = gameObject()->Parent(); p && p->IsDestroyed()) transform().SetParent(nullptr);
  }
};

// The rider turns into a root object halfway through the unload. An unload that walked just the
// roots it found at the start would carry it into the next scene.
TEST_F(SceneTest, ObjectsThatEscapeTheirParentDuringAnUnloadGoToo) {
  ASSERT_TRUE(engine.LoadSceneNow("first"));
  engine.CreateObject("rider", GameObject::Find("A"))->AddComponent<Jumper>();
  ASSERT_TRUE(engine.LoadSceneNow("second"));
  EXPECT_EQ(GameObject::Find("rider"), nullptr);
}

// Neither the active scene's name nor its objects may change when the requested scene cannot be
// found.
TEST_F(SceneTest, AMissingSceneLeavesTheCurrentOne) {
  ASSERT_TRUE(engine.LoadSceneNow("first"));
  SceneManager::LoadScene("nowhere");
  engine.Frame(0.01f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "first");
  EXPECT_NE(GameObject::Find("A"), nullptr);
}

// Both copies come from the same paths, yet each reference has to resolve inside its own copy.
// That is why target is compared with the Lamp found under the same instance, and why opening d1
// leaves d2's code at 7.
TEST_F(SceneTest, TemplateFieldsLoadAndCopiesPointIntoThemselves) {
  GameObject* one = InstantiateTemplate("Props/Gate", nullptr, Vec3{5, 0, 0});
  GameObject* two = InstantiateTemplate("Props/Gate");
  ASSERT_TRUE(one && two);
  auto* d1 = one->GetComponent<Door>();
  auto* d2 = two->GetComponent<Door>();
  EXPECT_TRUE(d1->open);
  EXPECT_EQ(d1->code, 7);
  EXPECT_FLOAT_EQ(d1->speed, 2.5f);
  EXPECT_EQ(d1->label, "east");
  EXPECT_EQ(d1->spot, Vec3(1, 2, 0));
  // The green part of #FF8000 is hex 80, which is 128 of 255.
  EXPECT_FLOAT_EQ(d1->tint.g, 128 / 255.f);
  EXPECT_EQ(d1->target.get(), one->transform().Find("Lamp")->gameObject());
  EXPECT_EQ(d2->target.get(), two->transform().Find("Lamp")->gameObject());
  EXPECT_EQ(d1->partner.get(), d1);
  ASSERT_EQ(d1->lamps.size(), 2u);
  EXPECT_EQ(d1->lamps[1].get(), one);
  // Lamp sits at (0, 3) relative to a root placed at (5, 0, 0), which gives (5, 3, 0) in the
  // world.
  EXPECT_EQ(d1->target->transform().Position(), Vec3(5, 3, 0));

  d1->onOpen.Invoke();
  EXPECT_EQ(d1->code, 42);
  EXPECT_EQ(d2->code, 7) << "the copy's event calls its own door";
}

// Keys under "set" name a component on the instance's root, or on a child as "Lamp#Door". Lamp has
// no Door, so that key is the one problem expected, and the scene still loads. "Post" is looked up
// in the scene, while the references written in the template keep pointing into the copy, even
// though its root is now called EastGate.
TEST_F(SceneTest, AnInstanceSetsTemplateFieldsWithSceneReferences) {
  assets.Write("scenes/yard.json", R"({"objects": [
    {"name": "Post"},
    {"name": "EastGate", "template": "Props/Gate", "position": [4, 0],
     "set": {"Door": {"target": "Post", "code": 9}, "Lamp#Door": {"code": 1}}}]})");
  auto report = ValidateAssets();
  ASSERT_EQ(report.problems.size(), 1u) << report.problems[0] << "\n" << report.problems.back();
  EXPECT_NE(report.problems[0].find("yard.json: EastGate: \"set\" names no component \"Lamp#Door\""),
            std::string::npos)
      << report.problems[0];
  ASSERT_TRUE(engine.LoadSceneNow("yard"));
  auto* door = GameObject::Find("EastGate")->GetComponent<Door>();
  EXPECT_EQ(door->target.get(), GameObject::Find("Post"));
  EXPECT_EQ(door->code, 9);
  EXPECT_EQ(door->lamps[0].get(), GameObject::Find("EastGate/Lamp")) << "the template's own references stay";
}

// The first code listener is gone before the call, so byCode ends at 10 and not 11. The call to
// SetCode comes from the template's JSON and survives the clearing, which code being 42 proves.
TEST_F(SceneTest, EventsKeepSceneListenersWhenCodeListenersAreCleared) {
  GameObject* gate = InstantiateTemplate("Props/Gate");
  auto* door = gate->GetComponent<Door>();
  int byCode = 0;
  door->onOpen.AddListener([&] { ++byCode; });
  door->onOpen.RemoveAllListeners();
  door->onOpen.AddListener([&] { byCode += 10; });
  door->onOpen.Invoke();
  EXPECT_EQ(byCode, 10);
  EXPECT_EQ(door->code, 42);
}

TEST_F(SceneTest, ValidatorNamesFileObjectAndField) {
  assets.Write("scenes/broken.json", R"({"objects": [
    {"name": "Root", "children": [
      {"name": "Leaf", "components": [
        {"type": "Door", "code": "seven", "target": "Root/Nothing", "colour": 1},
        {"type": "Lantern"}]}]},
    {"name": "Bare", "components": [{"type": "Door", "spawn": "Props/Missing"}]}
  ]})");
  auto report = ValidateAssets();
  // Looks for a fragment in any of the problems, so the tests below do not depend on their order.
  auto has = [&](const std::string& text) {
    return std::any_of(report.problems.begin(), report.problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("broken.json: Root/Leaf: Door.code: expected a whole number"));
  EXPECT_TRUE(has("broken.json: Root/Leaf: Door.target: no object \"Root/Nothing\""));
  EXPECT_TRUE(has("broken.json: Root/Leaf: Door.colour: unknown field"));
  EXPECT_TRUE(has("broken.json: Root/Leaf: unknown component \"Lantern\""));
  EXPECT_TRUE(has("broken.json: Bare: Door.spawn: no template \"Props/Missing\""));
  EXPECT_TRUE(has("broken.json: Bare: Door.target: required reference is not set"));
  // Six are looked for above. The seventh follows from one of them: "Root/Nothing" resolves to no
  // object, so Leaf's target stays empty and is reported once more as a required reference.
  EXPECT_EQ(report.problems.size(), 7u) << "Leaf's door also misses its required target";
  EXPECT_EQ(engine.Objects().size(), 0u) << "checking builds nothing that stays";
}

TEST_F(SceneTest, BrokenJsonFailsWithTheFileName) {
  // The text breaks off after "name":, so the parser fails before any object can be built.
  assets.Write("scenes/bad.json", R"({"objects": [ {"name": )");
  std::string file, error;
  EXPECT_FALSE(engine.Scenes().Document("bad", file, error));
  EXPECT_NE(error.find("bad.json"), std::string::npos);
  EXPECT_FALSE(engine.LoadSceneNow("bad"));
}

// A parent is listed before its children, which puts Gate at 0 and its Lamp at 1. References are
// written out as object paths, the form the JSON files use.
TEST_F(SceneTest, StateDumpListsObjectsWithTheirFields) {
  InstantiateTemplate("Props/Gate");
  auto dump = engine.DumpState();
  ASSERT_EQ(dump["objects"].size(), 2u);
  EXPECT_EQ(dump["objects"][1]["path"], "Gate/Lamp");
  const auto& door = dump["objects"][0]["components"][0];
  EXPECT_EQ(door["type"], "Door");
  EXPECT_EQ(door["code"], 7);
  EXPECT_EQ(door["target"], "Gate/Lamp");
}

// A value of the wrong type, shape or size is reported with its place and the
// loader goes on; nothing is thrown past it and nothing of the file stays behind.
TEST_F(SceneTest, WrongTypesShapesAndRangesAreReportedWithTheirPlace) {
  // Well-formed JSON of the wrong shape: a list where a template needs an object. The last case
  // refers to it.
  assets.Write("templates/Props/Odd.json", "[1, 2]");
  // Each object text is placed in a one-object scene, and error is a fragment that must turn up.
  // The place is normally the path of names, but an object whose name is unusable is given by its
  // index, as in objects[0] or A/children[0]. The numbers are chosen to parse and then not fit:
  // 1e39 is a valid double but above a float's limit of about 3.4e38, and 3000000000 is above an
  // int's 2147483647.
  struct Case {
    const char* name;
    std::string object;
    std::string error;
  } cases[] = {
      {"a name that is a list", R"({"name": [2, 1]})", "bad.json: objects[0]: name: expected a string"},
      {"a child's name that is a number", R"({"name": "A", "children": [{"name": 5}]})",
       "bad.json: A/children[0]: name: expected a string"},
      {"a tag that is a number", R"({"name": "A", "tag": 3})", "bad.json: A: tag: expected a string"},
      {"a layer out of range", R"({"name": "A", "layer": 99})",
       "bad.json: A: layer: expected a layer from 0 to 31"},
      {"a layer that is text", R"({"name": "A", "layer": "ui"})",
       "bad.json: A: layer: expected a whole number"},
      {"active that is text", R"({"name": "A", "active": "yes"})",
       "bad.json: A: active: expected true or false"},
      {"a quaternion with text", R"({"name": "A", "rotation": [0, 0, "x", 1]})",
       "bad.json: A: rotation: expected a number"},
      {"a zero quaternion", R"({"name": "A", "rotation": [0, 0, 0, 0]})",
       "bad.json: A: rotation: a zero quaternion"},
      {"a scale too large for a float", R"({"name": "A", "scale": 1e39})",
       "bad.json: A: scale: number out of range"},
      {"a position too large for a float", R"({"name": "A", "position": [1e39, 0]})",
       "bad.json: A: position: number out of range at position 0"},
      {"a whole number too large for an int",
       R"({"name": "A", "components": [{"type": "Door", "code": 3000000000}]})",
       "bad.json: A: Door.code: whole number out of range"},
      {"a negative one too small", R"({"name": "A", "components": [{"type": "Door", "code": -3e10}]})",
       "bad.json: A: Door.code: whole number out of range"},
      {"a float field too large", R"({"name": "A", "components": [{"type": "Door", "speed": 1e300}]})",
       "bad.json: A: Door.speed: number out of range"},
      {"a call whose component is a number",
       R"({"name": "A", "components": [{"type": "Door", "onOpen": [{"target": "A", "method": "Open", "component": 7}]}]})",
       "bad.json: A: Door.onOpen: call 0: \"component\" must be a string"},
      {"a call whose dynamic flag is text",
       R"({"name": "A", "components": [{"type": "Door", "onOpen": [{"target": "A", "method": "Open", "dynamic": "no"}]}]})",
       "bad.json: A: Door.onOpen: call 0: \"dynamic\" must be true or false"},
      {"a call argument too large",
       R"({"name": "A", "components": [{"type": "Door", "onOpen": [{"target": "A", "method": "SetCode", "arg": 99999999999}]}]})",
       "bad.json: A: Door.onOpen: call 0: \"arg\": whole number out of range"},
      {"a template that is not an object", R"({"name": "A", "template": "Props/Odd"})",
       "Odd.json: a template needs {\"objects\": [root]}"},
  };
  for (const auto& c : cases) {
    auto doc = nlohmann::json::parse(R"({"objects": [)" + c.object + "]}");
    BuildResult built;
    ASSERT_NO_THROW(built = BuildObjects(doc, "bad.json", nullptr)) << c.name;
    EXPECT_TRUE(std::any_of(built.errors.begin(), built.errors.end(),
                            [&](const std::string& e) { return e.find(c.error) != std::string::npos; }))
        << c.name << ": " << (built.errors.empty() ? "no error" : built.errors.front());
    // Roots can come back along with errors, so they are discarded before the next case; anything
    // left over would show in the object count.
    DiscardUnborn(built.roots);
    EXPECT_EQ(engine.Objects().size(), 0u) << c.name;
  }
}

// 1e400 does not fit even a double, so unlike 1e39 it is refused by the JSON parser itself, and
// the whole file fails instead of one field.
TEST_F(SceneTest, ANumberThatOverflowsEveryTypeFailsTheFileWithItsName) {
  assets.Write("scenes/huge.json", R"({"objects": [{"name": "A", "position": [1e400, 0]}]})");
  std::string file, error;
  EXPECT_FALSE(engine.Scenes().Document("huge", file, error));
  EXPECT_NE(error.find("huge.json: [json.exception.out_of_range.406]"), std::string::npos) << error;
  EXPECT_FALSE(engine.LoadSceneNow("huge"));
}

}  // namespace
}  // namespace ef
