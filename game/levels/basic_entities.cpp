#include "game/levels/entity_kinds.hpp"
#include "game/levels/level_expander.hpp"

namespace ef {
namespace {

using nlohmann::json;
using namespace scene_json;

// The references every hero needs to the level's controls and sounds.
json HeroFields(bool fire) {
  json fields = {{"btnA", "CanvasController/ButtonA"},
                 {"btnD", "CanvasController/ButtonD"},
                 {"btnW", "CanvasController/ButtonW"},
                 {"audioJump", "audio/jump"},
                 {"audioDie", "audio/GO"},
                 {"Go", "CanvasHS"}};
  if (fire) fields["popVic"] = "CanvasController/PopVic";
  return fields;
}

void ExpandSpawn(const LevelEntity& e, ExpandContext& ctx) {
  bool fire = e.Prop("element") == "fire";
  ctx.roots.push_back(Instance(fire ? level_paths::kFire : level_paths::kIce,
                               fire ? "Characters/Fire" : "Characters/Ice", e.position,
                               {{fire ? "FireController" : "IceController", HeroFields(fire)}}));
}

// A door stands two tiles tall on the floor of its cell.
void ExpandDoor(const LevelEntity& e, ExpandContext& ctx) {
  bool fire = e.Prop("element") == "fire";
  ctx.levelChildren.push_back(Instance(fire ? "DoorFire" : "DoorIce",
                                       fire ? "Props/DoorFire" : "Props/DoorIce",
                                       {e.position.x, e.position.y + 0.5f}));
}

void ExpandDiamond(const LevelEntity& e, ExpandContext& ctx) {
  std::string color = e.Prop("color");
  std::string templ = color == "red"    ? "Props/DiamondRed"
                      : color == "blue" ? "Props/DiamondBlue"
                                        : "Props/DiamondWhite";
  ctx.levelChildren.push_back(
      Instance(EntityName(e), templ, e.position, {{"KimCuong", {{"audioDiamond", "dinamond"}}}}));
}

void ExpandBox(const LevelEntity& e, ExpandContext& ctx) {
  json box = Instance(EntityName(e), "Props/Box", e.position);
  box["scale"] = {e.size.x, e.size.y};
  ctx.levelChildren.push_back(std::move(box));
}

}  // namespace

void RegisterBasicEntityKinds() {
  // Elements and colours are checked with the pairs of heroes and doors, which
  // also catches an entity that leaves them out.
  RegisterEntityKind("spawn", {{{"element", KeyRule::Text()}}, ExpandSpawn});
  RegisterEntityKind("door", {{{"element", KeyRule::Text()}}, ExpandDoor});
  RegisterEntityKind("diamond", {{{"color", KeyRule::Text()}}, ExpandDiamond});
  RegisterEntityKind("box", {{}, ExpandBox});
}

}  // namespace ef
