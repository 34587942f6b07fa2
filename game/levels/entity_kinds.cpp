/*
 * Keeps a table from kind names to their allowed keys and expanders, which the level parser and
 * the expander both consult. The rest are small builders of names and scene JSON that the
 * expanders share.
 */
#include "game/levels/entity_kinds.hpp"

#include <map>

namespace ef {
namespace {

std::map<std::string, EntityKind>& Kinds() {
  // Built on first use, so registration does not depend on the order in which source files
  // initialise their globals.
  static std::map<std::string, EntityKind> kinds;
  return kinds;
}

}  // namespace

void RegisterEntityKind(const std::string& kind, EntityKind entityKind) {
  // Registering a kind again replaces the earlier one.
  Kinds()[kind] = std::move(entityKind);
}

// The pointer stays valid while other kinds are added, because map nodes do not move.
const EntityKind* FindEntityKind(const std::string& kind) {
  auto it = Kinds().find(kind);
  return it == Kinds().end() ? nullptr : &it->second;
}

std::string EntityName(const LevelEntity& e) {
  std::string kind = e.kind;
  // std::toupper is undefined for negative values, hence the cast to unsigned char.
  if (!kind.empty()) kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
  return kind + "_" + e.id;
}

std::string EntityPath(const LevelEntity& e) { return "Level/" + EntityName(e); }

namespace scene_json {

nlohmann::json Object(const std::string& name, Vec2 position, std::vector<nlohmann::json> components,
                      nlohmann::json children) {
  nlohmann::json o = {{"name", name},
                      {"position", {position.x, position.y}},
                      {"components", nlohmann::json(std::move(components))}};
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

nlohmann::json Box(Vec2 size, bool trigger) {
  return {{"type", "BoxCollider2D"}, {"size", {size.x, size.y}}, {"isTrigger", trigger}};
}

nlohmann::json Sprite(const std::string& picture, int order) {
  return {{"type", "SpriteRenderer"}, {"sprite", picture}, {"sortingOrder", order}};
}

nlohmann::json Instance(const std::string& name, const std::string& templatePath, Vec2 position,
                        nlohmann::json set) {
  nlohmann::json o = {{"name", name}, {"template", templatePath}, {"position", {position.x, position.y}}};
  // A null set leaves the key out altogether.
  if (!set.is_null()) o["set"] = std::move(set);
  return o;
}

}  // namespace scene_json
}  // namespace ef
