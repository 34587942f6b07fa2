/*
 * Checks how a parsed level becomes scene JSON, in two stages: map cells merge into boxes and
 * ramps, then ExpandLevel adds the level's objects to a base template and fills in fields of the
 * base. Parse() supplies the level, TempAssets supplies the base file, and Named() and Tagged()
 * look up objects in the result. Map text is written top row first, but cell y counts up from the
 * bottom row. ExpandLevel reports trouble through its returned message, which the error tests
 * compare.
 */
#include "game/levels/level_expander.hpp"

#include <gtest/gtest.h>

#include "game/levels/entity_kinds.hpp"
#include "game/levels/level_geometry.hpp"
#include "tests/support/temp_assets.hpp"

namespace ef {
namespace {

using nlohmann::json;

// Returns the first match, or null if there is none. The pointer leads into the list itself, so it
// holds only as long as that JSON is alive and unchanged.
const json* Named(const json& list, const std::string& name) {
  for (const auto& o : list)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

// Keeps the order of the list, which the water checks rely on: the floor is expected first and the
// deadly strip second.
std::vector<const json*> Tagged(const json& list, const std::string& tag) {
  std::vector<const json*> out;
  for (const auto& o : list)
    if (o.value("tag", "") == tag) out.push_back(&o);
  return out;
}

LevelData Parse(const std::string& text) {
  std::string error;
  auto level = ParseLevel(text, "t.level", error);
  EXPECT_TRUE(level) << error;
  // A level that fails to parse is reported above and replaced by an empty one, so the caller
  // carries on without touching an empty optional.
  return level.value_or(LevelData{});
}

TEST(LevelGeometryTest, GroundMergesIntoFewBoxesAndRampsIntoTriangles) {
  LevelData level = Parse(
      "camera lowX=0 highX=1\nmap\n"
      "F.I.....D.E\n"
      "......./...\n"
      "##ss##/####\n"
      "###########\n"
      "end\n");
  auto rock = MergeCells(level, [](char g) { return g == '#'; });
  // The full bottom row, and above it the three rock runs beside the snow and the slope.
  ASSERT_EQ(rock.size(), 4u);
  int cells = 0;
  for (const auto& r : rock) cells += r.w * r.h;
  // The bottom row has 11 cells. The row above has runs of 2, 2 and 4, split by the two snow cells
  // and the slope. A total of 19 means the boxes neither miss a cell nor count one twice.
  EXPECT_EQ(cells, 11 + 2 + 2 + 4);
  auto ramps = FindRamps(level);
  ASSERT_EQ(ramps.size(), 1u);
  // The two slashes sit at (6, 1) and (7, 2), one step right and one step up, so they form a
  // single ramp of length 2 that starts at the lower one.
  EXPECT_EQ(ramps[0].length, 2);
  EXPECT_TRUE(ramps[0].risesRight);
  EXPECT_EQ(ramps[0].x, 6);
  EXPECT_EQ(ramps[0].y, 1);
}

TEST(LevelExpanderTest, BuildsTheLevelOnTheBaseAndPointsTheBaseAtIt) {
  test::TempAssets assets;
  assets.Write("templates/Level/LevelBase.json", R"({"objects": [
    {"name": "CanvasController", "components": [{"type": "InputManager"}]},
    {"name": "Main Camera", "components": [{"type": "cameraControll"}]}]})");
  LevelData level = Parse(
      "camera lowX=3 highX=9 lowY=-1 highY=1\nmap\n"
      "F.I..r..wD.E\n"
      "####~~~^^###\n"
      "end\n");
  json scene;
  ASSERT_EQ(ExpandLevel(level, scene), "");
  const json& roots = scene["objects"];
  const json& input = (*Named(roots, "CanvasController"))["components"][0];
  EXPECT_EQ(input["doorF"], "Level/DoorFire");
  EXPECT_EQ(input["HeadI"], "Ice/Head");
  const json& camera = (*Named(roots, "Main Camera"))["components"][0];
  EXPECT_EQ(camera["lowX"], 3);
  EXPECT_EQ(camera["highY"], 1);

  const json* fire = Named(roots, "Fire");
  ASSERT_TRUE(fire);
  EXPECT_EQ((*fire)["template"], "Characters/Fire");
  // The hero stands in column 0 of the row at y 1, and an object is placed at the middle of its
  // cell, hence the added halves.
  EXPECT_EQ((*fire)["position"], json({0.5, 1.5}));
  EXPECT_EQ((*fire)["set"]["FireController"]["btnW"], "CanvasController/ButtonW");
  EXPECT_FALSE((*Named(roots, "Ice"))["set"]["IceController"].contains("popVic"));

  const json& inLevel = (*Named(roots, "Level"))["children"];
  // Three water cells make one solid floor and one deadly strip on top of it, both
  // tagged as water, so neither can become a fire hero's revive point.
  auto water = Tagged(inLevel, "watter");
  ASSERT_EQ(water.size(), 2u);
  EXPECT_EQ((*water[0])["components"][0]["isTrigger"], false);
  // The box stops just under the floor's top, which is a one-sided edge running
  // right to left that goes on into the rock on the left and the fire on the right.
  EXPECT_EQ((*water[0])["components"][0]["size"], json({3, 0.95f}));
  // The floor covers x 4 to 7, so its centre is 5.5 and its ends lie 1.5 to either side. The
  // adjacent points reach one cell further, to 2.5 and -2.5, so that the edge joins its neighbours
  // without a corner at the seam.
  const json& top = (*water[0])["components"][1];
  EXPECT_EQ(top["type"], "EdgeCollider2D");
  EXPECT_EQ(top["oneSided"], true);
  EXPECT_EQ(top["points"], json({{1.5, 0.5}, {-1.5, 0.5}})) << "relative to the floor's centre (5.5, 0.5)";
  EXPECT_EQ(top["adjacentStartPoint"], json({2.5, 0.5}));
  EXPECT_EQ(top["adjacentEndPoint"], json({-2.5, 0.5}));
  EXPECT_EQ((*water[1])["components"][0]["isTrigger"], true);
  // The two fire cells at columns 7 and 8 are handled like the water: one floor and one strip.
  EXPECT_EQ(Tagged(inLevel, "Fire").size(), 2u);
  ASSERT_TRUE(Named(inLevel, "Ground_1"));
  // Written as 0.95f because the value is stored from a float; widened to double it differs from
  // 0.95 and would not compare equal.
  EXPECT_EQ((*Named(inLevel, "Ground_1"))["components"][0]["size"], json({3, 0.95f}))
      << "the rock after the pools";
  EXPECT_TRUE(Named(inLevel, "DoorFire"));
  EXPECT_TRUE(Named(inLevel, "DoorIce"));
  // Diamonds placed by a glyph are named after their cell: "r" stands in column 5 and "w" in
  // column 8, both in the row at y 1.
  EXPECT_EQ((*Named(inLevel, "Diamond_diamond_5_1"))["template"], "Props/DiamondRed");
  EXPECT_EQ((*Named(inLevel, "Diamond_diamond_8_1"))["template"], "Props/DiamondWhite");
}

TEST(LevelExpanderTest, AMissingBaseIsAnError) {
  test::TempAssets assets;
  // FIDE is both heroes and both doors on a strip of rock, about the smallest map that parses, so
  // the failure can come only from the absent base.
  LevelData level = Parse("camera lowX=0 highX=1\nmap\nFIDE\n####\nend\n");
  json scene;
  EXPECT_EQ(ExpandLevel(level, scene), "level base: no template \"Level/LevelBase\"");
}

TEST(LevelExpanderTest, ABaseOfTheWrongShapeIsAnErrorNotAThrow) {
  struct Case {
    const char* name;
    std::string base;
    std::string error;
  } cases[] = {
      {"a list instead of an object", "[1]", "LevelBase.json: the level base needs {\"objects\": [...]}"},
      {"objects that are not a list", R"({"objects": {"a": 1}})",
       "LevelBase.json: the level base needs {\"objects\": [...]}"},
      {"objects named with numbers", R"({"objects": [{"name": 1, "components": 2}, 3]})",
       "LevelBase.json: the level base needs CanvasController#InputManager and Main Camera#cameraControll"},
  };
  LevelData level = Parse("camera lowX=0 highX=1\nmap\nFIDE\n####\nend\n");
  for (const auto& c : cases) {
    test::TempAssets assets;
    assets.Write("templates/Level/LevelBase.json", c.base);
    json scene;
    std::string error;
    // The third row is the tricky one: its "objects" is a list, as it should be, but reading a
    // name from a number, or a number as a string, makes the JSON library throw. Such entries must
    // be passed over and the wanted ones reported as not found.
    ASSERT_NO_THROW(error = ExpandLevel(level, scene)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace ef
