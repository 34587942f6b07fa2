/*
 * Checks the text format of levels in both directions: a good file turns into tiles, camera
 * settings and entities, and a bad one is refused with a message that names the place. Entity
 * kinds must be registered before the first ParseLevel call, which a global test environment takes
 * care of. In the error tables the fixed header lines come first, so the row's own text starts at
 * a known line and the expected positions can be counted by hand. Lines and columns count from 1.
 */
#include "game/levels/level_file.hpp"

#include <gtest/gtest.h>

#include "game/levels/entity_kinds.hpp"

namespace ef {
namespace {

// The level format knows its entity kinds once they are registered.
class EntityKinds : public ::testing::Environment {
 public:
  // Runs once before the first test, not before each one, so the kinds are registered a single
  // time.
  void SetUp() override {
    RegisterBasicEntityKinds();
    RegisterMechanismEntityKinds();
  }
};
// The initializer runs before main, in time for RUN_ALL_TESTS to find the environment. GoogleTest
// takes ownership of the object, so nothing here may delete it.
[[maybe_unused]] const auto* const kEntityKinds = ::testing::AddGlobalTestEnvironment(new EntityKinds);

const char* kSmall = R"(level Tiny
camera lowX=2 highX=8 smoothing=1.5
map
..........
.F.I..r.DE
####~~####
end
entities
box crate x=5 y=2.5
diamond gem x=3 y=3 color=white
end
)";

TEST(LevelFileTest, MapGlyphsAndEntitiesBecomeEntitiesInWorldUnits) {
  std::string error;
  auto level = ParseLevel(kSmall, "tiny.level", error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->name, "Tiny");
  EXPECT_EQ(level->width, 10);
  EXPECT_EQ(level->height, 3);
  EXPECT_FLOAT_EQ(level->camera.smoothing, 1.5f);
  EXPECT_FLOAT_EQ(level->camera.lowY, -2) << "vertical bounds default to -2..2";
  // Tile rows count up from the bottom, so y 0 is the last line of the map, where columns 4 and 5
  // hold "~".
  EXPECT_EQ(level->Tile(0, 0), '#');
  EXPECT_EQ(level->Tile(4, 0), '~');
  EXPECT_EQ(level->Tile(1, 1), '.') << "a placed glyph leaves an empty cell";
  // Asking for a cell outside the map is allowed and gives a blank, which differs from the "." of
  // an empty cell inside it.
  EXPECT_EQ(level->Tile(-1, 0), ' ');

  const LevelEntity* fire = level->Find("spawn_fire");
  ASSERT_TRUE(fire);
  // A glyph in column 1 of row 1 is placed at the centre of its cell, (1.5, 1.5). Entities with
  // written coordinates, such as the crate, keep them as they are.
  EXPECT_EQ(fire->position, Vec2(1.5f, 1.5f));
  EXPECT_EQ(fire->line, 5);
  EXPECT_EQ(fire->column, 2);
  EXPECT_EQ(level->Find("door_ice")->Prop("element"), "ice");
  EXPECT_EQ(level->Find("crate")->position, Vec2(5, 2.5f));
  // One diamond comes from the "r" in the map and one from the entities section; both end up in
  // the same list.
  EXPECT_EQ(level->OfKind("diamond").size(), 2u);
  EXPECT_EQ(level->Find("gem")->Prop("color"), "white");
}

TEST(LevelFileTest, ErrorsNameFileLineAndColumn) {
  const std::string camera = "camera lowX=0 highX=5\n";
  const std::string map = "map\nFIDE\n####\nend\n";
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {camera + "map\nFIDE\n##?#\nend\n", "l.level:4:3: unknown map glyph '?'"},
      {camera + "map\nFIDEF\n#####\nend\n", "l.level:3:5: a second 'F' in the map"},
      {camera + "map\nFI.E\n####\nend\n", "l.level: the level has no fire door (D)"},
      {camera + "map\n.IDE\n####\nend\n", "l.level: the level has no fire hero (F)"},
      {map, "l.level:1:1: the level has no camera line"},
      {"camera lowX=0\n" + map, "l.level:1:1: camera needs lowX and highX"},
      {"camera lowX=0 highX=two\n" + map, "l.level:1:15: \"two\" is not a number"},
      {"camera lowX=9 highX=1\n" + map, "l.level:1:1: camera bounds are the wrong way round"},
      {camera + map + "entities\nlamp l1 x=1 y=1\nend\n", "l.level:7:1: unknown entity kind \"lamp\""},
      {camera + map + "entities\nbox b1 x=1\nend\n", "l.level:7:1: box b1 needs y="},
      {camera + map + "entities\nbox b1 x=1 y=2 colour=red\nend\n",
       "l.level:7:16: box has no key \"colour\""},
      {camera + map + "entities\nbox b1 x=1 y=2\nbox b1 x=2 y=2\nend\n",
       "l.level:8:5: id \"b1\" is used twice"},
      {camera + map + "entities\ndiamond d x=1 y=2 color=green\nend\n",
       "l.level:7:1: diamond d needs color="},
      {camera + "map\nFIDE\n", "l.level:2:1: this section has no \"end\""},
      {camera + "walls\n" + map, "l.level:2:1: expected level, camera, map or entities, got \"walls\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseLevel(c.text, "l.level", error)) << c.text;
    // Only the beginning of the message is compared, so further text, such as a list of allowed
    // values, may follow it.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
  }
}

// A value is read as what its key means, or the level is refused at that value.
TEST(LevelFileTest, ValuesThatDoNotFitTheirKeyAreErrorsAtTheirColumn) {
  const std::string head = "camera lowX=0 highX=5\nmap\nFIDE\n####\nend\nentities\n";
  struct Case {
    const char* name;
    std::string entities;
    std::string error;
  } cases[] = {
      {"a gate lift that is not a number", "gate g1 x=1 y=1 lift=abc\n",
       "l.level:7:17: lift=abc: not a number"},
      {"a link to no entity", "gate g1 x=1 y=1\nlever l1 x=2 y=1 gate=g9\n",
       "l.level:8:18: gate=g9: the level has no entity \"g9\""},
      {"a link to an entity of the wrong kind, written after it",
       "lever l1 x=2 y=1 gate=p1\nplate p1 x=3 y=1\n",
       "l.level:7:18: gate=p1: \"p1\" is a plate, expected a gate"},
      {"a flag that is not yes or no", "plate p1 x=3 y=1 own=maybe\n",
       "l.level:7:18: own=maybe: expected yes or no"},
      {"a negative hold", "plate p1 x=3 y=1 hold=-1\n",
       "l.level:7:18: hold=-1: expected a number from 0 to 3600"},
      {"a point without a comma", "platform m1 x=3 y=1 to=3\n", "l.level:7:21: to=3: expected a point X,Y"},
      {"a point with trailing text", "platform m1 x=3 y=1 to=1,2x\n",
       "l.level:7:21: to=1,2x: expected a point X,Y"},
      {"a chain of no length", "chain c1 x=3 y=1 length=0\n",
       "l.level:7:18: length=0: expected a number from 0.1 to 256"},
      {"a beam kind that does not exist", "beam b1 x=3 y=1 kind=curved\n",
       "l.level:7:17: kind=curved: expected straight, bent, mirror"},
      {"a scenery mode that does not exist", "scenery s1 x=3 y=1 mode=spin\n",
       "l.level:7:20: mode=spin: expected scroll, parallax"},
      {"a position that is not finite", "box b1 x=nan y=1\n", "l.level:7:8: \"nan\" is not a number"},
      {"a position too far out", "box b1 x=1 y=1e40\n", "l.level:7:12: \"1e40\" is not a number"},
      {"an empty box", "box b1 x=1 y=1 w=0\n", "l.level:7:16: w must be more than 0 and at most 256"},
      {"a key given twice", "box b1 x=1 y=1 x=2\n", "l.level:7:16: \"x\" is given twice"},
      {"an id that is not a plain name", "box b/1 x=1 y=1\n",
       "l.level:7:5: an id is made of letters, digits, \"_\" and \"-\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseLevel(head + c.entities + "end\n", "l.level", error)) << c.name;
    // Unlike the test above, the whole message has to match here, including the allowed range or
    // choices.
    EXPECT_EQ(error, c.error) << c.name;
  }
  // The counterpart to the table: the same header with a proper lift and a link to a real gate
  // must parse, which shows that the refusals above come from the values and not from the header.
  std::string error;
  EXPECT_TRUE(
      ParseLevel(head + "gate g1 x=1 y=1 lift=2.5\nlever l1 x=2 y=1 gate=g1\nend\n", "l.level", error))
      << error;
}

}  // namespace
}  // namespace ef
