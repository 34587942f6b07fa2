#include "game/levels/level_expander.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/templates.hpp"
#include "game/levels/entity_kinds.hpp"
#include "game/levels/level_geometry.hpp"

namespace ef {
namespace {

using nlohmann::json;
using namespace scene_json;

constexpr const char* kBaseTemplate = "Level/LevelBase";

bool IsRock(char g) { return g == '#'; }
bool IsSnow(char g) { return g == 's'; }
bool IsFrozen(char g) { return g == 'i'; }
bool IsWater(char g) { return g == '~'; }
bool IsFirePool(char g) { return g == '^'; }
bool IsPoison(char g) { return g == '!'; }

Vec2 Centre(const CellRect& r) { return {r.x + r.w / 2.f, r.y + r.h / 2.f}; }

// How far a block with an open top stops below it: the one-sided top alone holds
// what stands there, and nothing resting on it reaches down to the block.
constexpr float kTopInset = 0.05f;

json ToJson(Vec2 v) { return {v.x, v.y}; }

// A block of ground: a box for its sides and underside, and along each open part of
// its top a one-sided edge that knows where the ground goes on past its ends. Where
// two kinds of floor meet, a walking hero so slides from one top onto the next
// instead of catching on the next box's corner; each top keeps its block's tag.
json GroundComponents(const LevelData& level, const CellRect& r) {
  std::vector<FloorTop> tops = FloorTops(level, r);
  const float inset = tops.empty() ? 0.f : kTopInset;
  json box = Box({static_cast<float>(r.w), r.h - inset});
  if (inset > 0) box["offset"] = {0, -inset / 2};
  json components = {box};
  const Vec2 centre = Centre(r);
  for (const FloorTop& top : tops) {
    // A top runs right to left, so that its open side faces up.
    const float y = static_cast<float>(top.y);
    components.push_back(
        {{"type", "EdgeCollider2D"},
         {"oneSided", true},
         {"points", {ToJson(Vec2(top.x + top.w, y) - centre), ToJson(Vec2(top.x, y) - centre)}},
         {"useAdjacentStartPoint", true},
         {"adjacentStartPoint", ToJson(top.beyondRight - centre)},
         {"useAdjacentEndPoint", true},
         {"adjacentEndPoint", ToJson(top.beyondLeft - centre)}});
  }
  return components;
}

// Solid ground as few blocks; snow, frozen water and the floor of each pool keep
// their own tags, so a hero never takes a pool of the other element as ground
// to be revived on.
void AddSolids(const LevelData& level, json& children) {
  struct Kind {
    bool (*inClass)(char);
    const char* name;
    const char* tag;
  } kinds[] = {{IsRock, "Ground", nullptr},       {IsSnow, "Snow", "snow"},
               {IsFrozen, "Frozen", "freeze"},    {IsWater, "WaterFloor", "watter"},
               {IsFirePool, "FireFloor", "Fire"}, {IsPoison, "PoisonFloor", "black"}};
  for (const auto& kind : kinds) {
    int n = 0;
    for (const CellRect& r : MergeCells(level, kind.inClass)) {
      json o =
          Object(std::string(kind.name) + "_" + std::to_string(n++), Centre(r), GroundComponents(level, r));
      if (kind.tag) o["tag"] = kind.tag;
      children.push_back(std::move(o));
    }
  }
  int n = 0;
  for (const Ramp& ramp : FindRamps(level)) {
    float l = static_cast<float>(ramp.length);
    // The ramp's object sits at its lower outer corner; points are relative to it.
    // The ramp climbs at 35 degrees to the top corner of its last cell: a hero's
    // octagonal collider has faces at 0 and 45 degrees, and a face lying flat on
    // the slope would touch in two points, which the hero takes for a wall. The
    // foot reaches under the floor, so a hero walks onto the slope, not its corner.
    const float depth = 0.25f, run = (l + depth) / std::tan(35 * kDegToRad);
    json points = ramp.risesRight ? json{{l - run, -depth}, {l, -depth}, {l, l}}
                                  : json{{0, -depth}, {run, -depth}, {0, l}};
    Vec2 corner = ramp.risesRight ? Vec2(ramp.x, ramp.y) : Vec2(ramp.x + 1 - l, ramp.y);
    children.push_back(Object("Slope_" + std::to_string(n++), corner,
                              {{{"type", "PolygonCollider2D"}, {"points", points}}}));
  }
}

// Pools are trigger strips on the surface of the floor; the floor under them is solid.
void AddPools(const LevelData& level, json& children) {
  struct Kind {
    bool (*inClass)(char);
    const char* name;
    const char* tag;
  } kinds[] = {{IsWater, "Water", "watter"}, {IsFirePool, "FirePool", "Fire"}, {IsPoison, "Poison", "black"}};
  for (const auto& kind : kinds) {
    int n = 0;
    for (const CellRect& r : MergeCells(level, kind.inClass)) {
      float top = static_cast<float>(r.y + r.h);
      json o = Object(std::string(kind.name) + "_" + std::to_string(n++), {r.x + r.w / 2.f, top},
                      {Box({r.w - 0.7f, 0.2f}, true)});
      o["tag"] = kind.tag;
      children.push_back(std::move(o));
    }
  }
}

// One picture per cell: walkable tops get the rim, pools show their liquid.
void AddTilePictures(const LevelData& level, json& tiles) {
  for (int y = 0; y < level.height; ++y) {
    for (int x = 0; x < level.width; ++x) {
      char g = level.Tile(x, y);
      if (!IsSolidGlyph(g)) continue;
      Vec2 centre{x + 0.5f, y + 0.5f};
      // Appended piece by piece: GCC 12 warns falsely of overlapping copies in "t" + string.
      std::string name = "t";
      name += std::to_string(x) + "_" + std::to_string(y);
      bool open = !IsSolidGlyph(level.Tile(x, y + 1));
      switch (g) {
        case '/':
          tiles.push_back(Object(name, centre, {Sprite("tiles/slope_up", 0)}));
          break;
        case '\\':
          tiles.push_back(Object(name, centre, {Sprite("tiles/slope_down", 0)}));
          break;
        case 's':
          tiles.push_back(Object(name, centre, {Sprite("tiles/snow", 1)}));
          break;
        case 'i': {
          json o = Object(name, centre, {Sprite("tiles/ice", 1)});
          o["scale"] = {1, 2};
          tiles.push_back(std::move(o));
          break;
        }
        default: {
          tiles.push_back(
              Object(name, centre, {Sprite(open && g == '#' ? "tiles/rock_top" : "tiles/rock_fill", 0)}));
          const char* pool = g == '~'   ? "tiles/pool_water"
                             : g == '^' ? "tiles/pool_fire"
                             : g == '!' ? "tiles/pool_poison"
                                        : nullptr;
          if (pool) tiles.push_back(Object(name + "_pool", {centre.x, y + 0.8f}, {Sprite(pool, 3)}));
        }
      }
    }
  }
}

// The base template is a file too: members of the wrong type count as missing.
bool HasString(const json& j, const char* key, const std::string& value) {
  if (!j.is_object()) return false;
  auto it = j.find(key);
  return it != j.end() && it->is_string() && it->get<std::string>() == value;
}

json* FindComponent(json& objects, const std::string& objectName, const std::string& type) {
  for (auto& o : objects) {
    if (!HasString(o, "name", objectName)) continue;
    auto components = o.find("components");
    if (components == o.end() || !components->is_array()) continue;
    for (auto& c : *components)
      if (HasString(c, "type", type)) return &c;
  }
  return nullptr;
}

}  // namespace

std::string ExpandLevel(const LevelData& level, json& scene) {
  std::string file, error;
  const json* base = TemplateDocument(kBaseTemplate, file, error);
  if (!base) return "level base: " + error;
  auto found = base->is_object() ? base->find("objects") : base->end();
  if (found == base->end() || !found->is_array()) return file + ": the level base needs {\"objects\": [...]}";
  json objects = *found;

  json* input = FindComponent(objects, "CanvasController", "InputManager");
  json* camera = FindComponent(objects, "Main Camera", "cameraControll");
  if (!input || !camera)
    return file + ": the level base needs CanvasController#InputManager and Main Camera#cameraControll";
  (*input)["doorF"] = level_paths::kDoorFire;
  (*input)["doorI"] = level_paths::kDoorIce;
  (*input)["animF"] = "Fire";
  (*input)["animI"] = "Ice";
  (*input)["BodyF"] = "Fire/Body";
  (*input)["HeadF"] = "Fire/Head";
  (*input)["sangF"] = "Fire/Sang";
  (*input)["HeadI"] = "Ice/Head";
  (*input)["sangI"] = "Ice/Sang";
  const LevelCamera& cam = level.camera;
  (*camera)["lowX"] = cam.lowX;
  (*camera)["highX"] = cam.highX;
  (*camera)["lowY"] = cam.lowY;
  (*camera)["highY"] = cam.highY;
  (*camera)["smoothing"] = cam.smoothing;
  // The camera starts where it may be, so the first frames already show the level.
  for (auto& o : objects)
    if (HasString(o, "name", "Main Camera"))
      o["position"] = {Clamp(level.width / 2.f, cam.lowX, cam.highX),
                       Clamp(level.height / 2.f, cam.lowY, cam.highY), -10};

  json levelChildren = json::array(), tiles = json::array();
  AddSolids(level, levelChildren);
  AddPools(level, levelChildren);
  AddTilePictures(level, tiles);
  ExpandContext ctx{level, levelChildren, objects};
  for (const auto& e : level.entities) {
    const EntityKind* kind = FindEntityKind(e.kind);
    if (!kind) return level.file + ":" + std::to_string(e.line) + ": no way to build a \"" + e.kind + "\"";
    kind->expand(e, ctx);
  }
  levelChildren.push_back(Object("Tiles", {0, 0}, json::array(), tiles));

  Vec2 middle{level.width / 2.f, level.height / 2.f};
  float cover = std::max({level.width / 20.f, level.height / 11.25f, 1.f}) * 1.3f;
  json background = Object("Background", middle, {Sprite("backgrounds/cavern", -100)});
  background["scale"] = {cover, cover};
  objects.push_back(std::move(background));
  objects.push_back(Object("Level", {0, 0}, json::array(), levelChildren));
  scene = {{"objects", std::move(objects)}};
  return "";
}

}  // namespace ef
