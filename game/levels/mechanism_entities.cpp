#include <array>
#include <cmath>

#include "game/levels/entity_kinds.hpp"

namespace ef {
namespace {

using nlohmann::json;
using namespace scene_json;

// Values were checked when the level was read; the fallback is for a key left out.
Vec2 Point(const LevelEntity& e, const std::string& key, Vec2 fallback) {
  return ParseLevelPoint(e.Prop(key)).value_or(fallback);
}

float Number(const LevelEntity& e, const std::string& key, float fallback) {
  return ParseLevelNumber(e.Prop(key)).value_or(fallback);
}

bool Yes(const LevelEntity& e, const std::string& key) {
  std::string v = e.Prop(key);
  return v == "yes" || v == "true" || v == "1";
}

// The scene path of a linked entity ("gate=g1" → "Level/Gate_g1"); empty when unlinked.
std::string Linked(const LevelEntity& e, const std::string& key, ExpandContext& ctx) {
  const LevelEntity* other = ctx.level.Find(e.Prop(key));
  return other ? EntityPath(*other) : "";
}

// A marker point: a plain object under the level that a mechanism heads for.
std::string AddMarker(ExpandContext& ctx, const std::string& name, Vec2 at) {
  ctx.levelChildren.push_back(Object(name, at));
  return "Level/" + name;
}

// A gate hangs at its entity's position while shut and moves by `lift` when open.
void ExpandGate(const LevelEntity& e, ExpandContext& ctx) {
  json gate = Instance(EntityName(e), "Mechanisms/Gate", e.position);
  gate["scale"] = {1, e.size.y == 1 ? 1 : e.size.y / 3};
  ctx.levelChildren.push_back(std::move(gate));
  AddMarker(ctx, EntityName(e) + "_Shut", e.position);
  AddMarker(ctx, EntityName(e) + "_Open", {e.position.x, e.position.y + Number(e, "lift", 3)});
}

// The shut and open markers of a linked gate: {gate, shut, open}, empty when unlinked.
std::array<std::string, 3> GateParts(const LevelEntity& e, const std::string& key, ExpandContext& ctx) {
  std::string gate = Linked(e, key, ctx);
  if (gate.empty()) return {"", "", ""};
  return {gate, gate + "_Shut", gate + "_Open"};
}

void ExpandLever(const LevelEntity& e, ExpandContext& ctx) {
  json fields;
  if (auto [gate, shut, open] = GateParts(e, "gate", ctx); !gate.empty()) {
    fields = {{"Rope", gate}, {"pos1", shut}, {"pos2", open}};
  } else {
    fields = {{"guong", Linked(e, "mirror", ctx)}, {"guong2", Linked(e, "mirror2", ctx)}};
  }
  ctx.levelChildren.push_back(
      Instance(EntityName(e), "Mechanisms/Lever", e.position, {{"Handle#gatCan", fields}}));
}

// A plate lies on the floor whose top is at its y. Plates are shared unless `own`
// or `hold` says otherwise; `hold` is the seconds the gate stays open after release.
void ExpandPlate(const LevelEntity& e, ExpandContext& ctx) {
  bool timed = !e.Prop("hold").empty(), own = timed || Yes(e, "own");
  std::string path = EntityPath(e);
  auto [gate, shut, open] = GateParts(e, "gate", ctx);
  json fields = {{"Rope", gate},
                 {"pos1", shut},
                 {"pos2", open},
                 {"nutbam", path + "/Button"},
                 {"pos1nut", path + "/ButtonUp"},
                 {"pos2nut", path + "/ButtonDown"}};
  if (timed) {
    fields["timeOpen"] = Number(e, "hold", 3);
    fields["deNut"] = path + "/Timer";
    fields["timeSlider"] = path + "/Timer";
  }
  std::string templ = timed ? "Mechanisms/PlateTimed" : own ? "Mechanisms/PlateOwn" : "Mechanisms/Plate";
  ctx.levelChildren.push_back(
      Instance(EntityName(e), templ, e.position, {{own ? "controllerRope2" : "controllerRope", fields}}));
}

// A platform starts at its position and shuttles to `to` and back.
void ExpandPlatform(const LevelEntity& e, ExpandContext& ctx) {
  std::string from = AddMarker(ctx, EntityName(e) + "_From", e.position);
  std::string to = AddMarker(ctx, EntityName(e) + "_To", Point(e, "to", e.position));
  ctx.levelChildren.push_back(Instance(EntityName(e), "Mechanisms/Platform", e.position,
                                       {{"moveGround", {{"pos1", from}, {"pos2", to}}}}));
}

// A chain hangs from the ceiling at its position; `length` is its drawn height
// (half of it inside the rock), `collider` its collider's, `shortens` its way.
void ExpandChain(const LevelEntity& e, ExpandContext& ctx) {
  float length = Number(e, "length", 3), collider = Number(e, "collider", 2 * length + 0.2f);
  json chain = Instance(EntityName(e), "Mechanisms/Chain", e.position,
                        {{"xich", {{"xichlen", e.Prop("shortens").empty() || Yes(e, "shortens")}}},
                         {"SpriteRenderer", {{"size", {0.4f, length}}}},
                         {"CapsuleCollider2D", {{"size", {0.3f, collider}}}}});
  ctx.levelChildren.push_back(std::move(chain));
}

void ExpandSimple(const LevelEntity& e, ExpandContext& ctx, const std::string& templ) {
  json o = Instance(EntityName(e), templ, e.position);
  if (!e.Prop("angle").empty()) o["rotation"] = Number(e, "angle", 0);
  ctx.levelChildren.push_back(std::move(o));
}

// An anchor lies flush with the floor whose top is at its y.
void ExpandAnchor(const LevelEntity& e, ExpandContext& ctx) {
  ctx.levelChildren.push_back(
      Instance(EntityName(e), "Mechanisms/Anchor", {e.position.x, e.position.y - 0.1f}));
}

json BeamColour(bool blue) { return blue ? "#5FC8FF" : "#FF5A3D"; }

// Beams: `straight` (tialv3) aims at `aim`; `bent` (tia) starts along `dir` and is
// bent by a box toward `aim2` and by mirrors toward `aim3` and `aim4`; `mirror`
// (tia2) aims at `toward` and, off a mirror, at `aim`, driving up to three gates.
void ExpandBeam(const LevelEntity& e, ExpandContext& ctx) {
  std::string name = EntityName(e), kind = e.Prop("kind", "straight");
  bool blue = e.Prop("color", "red") == "blue";
  json beam;
  Vec2 facing{1, 0};
  if (kind == "bent") {
    facing = Point(e, "dir", {1, 0});
    auto [gate, shut, open] = GateParts(e, "gate", ctx);
    beam = {{"type", "tia"},
            {"huongChieu", {facing.x, facing.y}},
            {"tiaxanh", blue},
            {"pos12", AddMarker(ctx, name + "_Aim2", Point(e, "aim2", e.position))},
            {"pos13", AddMarker(ctx, name + "_Aim3", Point(e, "aim3", e.position))},
            {"pos14", AddMarker(ctx, name + "_Aim4", Point(e, "aim4", e.position))},
            {"Rope", gate},
            {"pos1", shut},
            {"pos2", open}};
  } else if (kind == "mirror") {
    Vec2 toward = Point(e, "toward", e.position + Vec2{1, 0});
    facing = toward - e.position;
    std::string second = name + "_Second";
    ctx.levelChildren.push_back(Object(
        second, e.position,
        {{{"type", "LineRenderer"}, {"width", 0.14f}, {"color", BeamColour(blue)}, {"sortingOrder", 6}}}));
    json fields = {{"type", "tia2"},
                   {"lr2", "Level/" + second},
                   {"pos1", AddMarker(ctx, name + "_Toward", toward)},
                   {"pos2", AddMarker(ctx, name + "_From", e.position)},
                   {"pos3", AddMarker(ctx, name + "_Aim", Point(e, "aim", e.position))}};
    auto gate1 = GateParts(e, "gate", ctx), gate2 = GateParts(e, "gate2", ctx),
         gate3 = GateParts(e, "gate3", ctx);
    if (!gate1[0].empty()) fields.update({{"Rope", gate1[0]}, {"posR1", gate1[1]}, {"posR2", gate1[2]}});
    if (!gate2[0].empty()) fields.update({{"Rope2", gate2[0]}, {"posR4", gate2[1]}, {"posR3", gate2[2]}});
    if (!gate3[0].empty()) fields.update({{"Rope3", gate3[0]}, {"posR5", gate3[1]}, {"posR6", gate3[2]}});
    beam = fields;
  } else {
    Vec2 aim = Point(e, "aim", e.position + Vec2{1, 0});
    facing = aim - e.position;
    beam = {{"type", "tialv3"},
            {"pos1", AddMarker(ctx, name + "_Aim", aim)},
            {"pos2", AddMarker(ctx, name + "_From", e.position)},
            {"tiado", !blue}};
  }
  json emitter =
      Instance(name, "Mechanisms/Emitter", e.position, {{"LineRenderer", {{"color", BeamColour(blue)}}}});
  emitter["rotation"] = std::atan2(facing.y, facing.x) * 180 / 3.14159265f;
  // The emitter template carries no beam; the kind of beam decides which one it gets.
  emitter["components"] = json::array({beam});
  ctx.levelChildren.push_back(std::move(emitter));
}

// A handle slides along the floor whose top is at its y; each unit of travel turns
// `mirror` by `angle` degrees and `mirror2` by twice that. The track sits half the
// handle's height up, so the handle starts resting on the floor, not inside it;
// a rail `w` long centred on the start shows where it slides.
void ExpandHandle(const LevelEntity& e, ExpandContext& ctx) {
  if (e.size.x > 1)
    ctx.levelChildren.push_back(Object(EntityName(e) + "_Rail", {e.position.x, e.position.y + 0.04f},
                                       {{{"type", "SpriteRenderer"},
                                         {"sprite", "ui/slider_track"},
                                         {"drawMode", 2},
                                         {"size", {e.size.x, 0.12f}},
                                         {"sortingOrder", 5}}}));
  json fields = {{"angle", Number(e, "angle", 30)}, {"guong", Linked(e, "mirror", ctx)}};
  if (std::string m2 = Linked(e, "mirror2", ctx); !m2.empty()) fields["guong2"] = m2;
  ctx.levelChildren.push_back(Instance(EntityName(e), "Mechanisms/MirrorHandle",
                                       {e.position.x, e.position.y + 0.25f},
                                       {{"Handle#TiaController", fields}}));
}

// Water that a blue beam freezes: a pool strip on the floor whose top is at y,
// `w` cells wide, with its ice block hidden under it until then. The block lies
// flush with the floor, so heroes walk onto it without a step to climb.
void ExpandFreezable(const LevelEntity& e, ExpandContext& ctx) {
  std::string name = EntityName(e), ice = name + "_Ice";
  float w = e.size.x;
  json pictures = json::array();
  for (int i = 0; i < static_cast<int>(w); ++i)
    pictures.push_back(
        Object("Pool" + std::to_string(i), {i + 0.5f - w / 2, -0.2f}, {Sprite("tiles/pool_water", 3)}));
  json water = Object(
      name, e.position,
      {Box({w - 0.7f, 0.2f}, true), {{"type", "dongBang"}, {"snow", "Level/" + ice}, {"snowScaleMax", 1}}},
      pictures);
  water["tag"] = "watter";
  json block = Object(ice, {e.position.x, e.position.y - 0.15f},
                      {Box({w, 0.3f}),
                       {{"type", "SpriteRenderer"},
                        {"sprite", "tiles/ice"},
                        {"drawMode", 2},
                        {"size", {w, 0.5f}},
                        {"sortingOrder", 4}}});
  block["tag"] = "freeze";
  block["active"] = false;
  block["scale"] = {0.02f, 1};
  ctx.levelChildren.push_back(std::move(water));
  ctx.levelChildren.push_back(std::move(block));
}

// Snow that a red beam melts: a solid block `w`×`h` standing on the floor whose top
// is at y, with the water it melts into hidden on that floor.
void ExpandMeltable(const LevelEntity& e, ExpandContext& ctx) {
  std::string name = EntityName(e), water = name + "_Water";
  Vec2 size = e.size;
  json cells = json::array();
  for (int x = 0; x < static_cast<int>(size.x); ++x)
    for (int y = 0; y < static_cast<int>(size.y); ++y)
      cells.push_back(Object("Cell" + std::to_string(x) + "_" + std::to_string(y),
                             {x + 0.5f - size.x / 2, y + 0.5f - size.y / 2}, {Sprite("tiles/snow", 1)}));
  json snow =
      Object(name, {e.position.x, e.position.y + size.y / 2},
             {Box(size), {{"type", "tanBang"}, {"water", "Level/" + water}, {"snowScaleMax", 1}}}, cells);
  snow["tag"] = "snow";
  float w = size.x + 1;  // the water spreads a little past the snow it came from
  json pictures = json::array();
  for (int i = 0; i < static_cast<int>(w); ++i)
    pictures.push_back(
        Object("Pool" + std::to_string(i), {i + 0.5f - w / 2, -0.2f}, {Sprite("tiles/pool_water", 3)}));
  json pool = Object(water, e.position, {Box({w - 0.7f, 0.2f}, true)}, pictures);
  pool["tag"] = "watter";
  pool["active"] = false;
  pool["scale"] = {0.02f, 1};
  ctx.levelChildren.push_back(std::move(snow));
  ctx.levelChildren.push_back(std::move(pool));
}

// A far backdrop layer that drifts sideways (`scroll`) or follows the camera at a
// fraction of its motion (`parallax`).
void ExpandScenery(const LevelEntity& e, ExpandContext& ctx) {
  json o = Instance(EntityName(e), "Mechanisms/Backdrop", e.position);
  o["components"] =
      json::array({{{"type", e.Prop("mode", "scroll") == "parallax" ? "FollowUV" : "ScrollUV"}}});
  ctx.levelChildren.push_back(std::move(o));
}

}  // namespace

void RegisterMechanismEntityKinds() {
  const KeyRule gate = KeyRule::Link({"gate"}), mirror = KeyRule::Link({"mirror"});
  const KeyRule point = KeyRule::Point(), angle = KeyRule::Number(-3600, 3600);
  const KeyRule length = KeyRule::Number(0.1f, 256), seconds = KeyRule::Number(0, 3600);
  RegisterEntityKind("gate", {{{"lift", KeyRule::Number()}}, ExpandGate});
  RegisterEntityKind("lever", {{{"gate", gate}, {"mirror", mirror}, {"mirror2", mirror}}, ExpandLever});
  RegisterEntityKind("plate", {{{"gate", gate}, {"own", KeyRule::Flag()}, {"hold", seconds}}, ExpandPlate});
  RegisterEntityKind("platform", {{{"to", point}}, ExpandPlatform});
  RegisterEntityKind(
      "chain", {{{"length", length}, {"collider", length}, {"shortens", KeyRule::Flag()}}, ExpandChain});
  RegisterEntityKind("chainhead", {{}, [](const LevelEntity& e, ExpandContext& c) {
                                     ExpandSimple(e, c, "Mechanisms/ChainHead");
                                   }});
  RegisterEntityKind("anchor", {{}, ExpandAnchor});
  RegisterEntityKind("mirror", {{{"angle", angle}}, [](const LevelEntity& e, ExpandContext& c) {
                                  ExpandSimple(e, c, "Mechanisms/Mirror");
                                }});
  RegisterEntityKind("receiver", {{}, [](const LevelEntity& e, ExpandContext& c) {
                                    ExpandSimple(e, c, "Mechanisms/Receiver");
                                  }});
  RegisterEntityKind("updraft", {{}, [](const LevelEntity& e, ExpandContext& c) {
                                   ExpandSimple(e, c, "Mechanisms/Updraft");
                                 }});
  RegisterEntityKind("beam", {{{"kind", KeyRule::Text({"straight", "bent", "mirror"})},
                               {"color", KeyRule::Text({"red", "blue"})},
                               {"dir", point},
                               {"toward", point},
                               {"aim", point},
                               {"aim2", point},
                               {"aim3", point},
                               {"aim4", point},
                               {"gate", gate},
                               {"gate2", gate},
                               {"gate3", gate}},
                              ExpandBeam});
  RegisterEntityKind("handle", {{{"mirror", mirror}, {"mirror2", mirror}, {"angle", angle}}, ExpandHandle});
  RegisterEntityKind("freezable", {{}, ExpandFreezable});
  RegisterEntityKind("meltable", {{}, ExpandMeltable});
  RegisterEntityKind("scenery", {{{"mode", KeyRule::Text({"scroll", "parallax"})}}, ExpandScenery});
}

}  // namespace ef
