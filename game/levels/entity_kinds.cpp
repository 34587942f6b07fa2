#include "game/levels/entity_kinds.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <map>

namespace ef {
namespace {

std::map<std::string, EntityKind>& Kinds() {
  static std::map<std::string, EntityKind> kinds;
  return kinds;
}

}  // namespace

void RegisterEntityKind(const std::string& kind, EntityKind entityKind) {
  Kinds()[kind] = std::move(entityKind);
}

const EntityKind* FindEntityKind(const std::string& kind) {
  auto it = Kinds().find(kind);
  return it == Kinds().end() ? nullptr : &it->second;
}

std::string CheckValue(const KeyRule& rule, const std::string& value) {
  using Kind = KeyRule::Kind;
  auto inRange = [&](float v) { return v >= rule.low && v <= rule.high; };
  auto range = [&] { return fmt::format("from {} to {}", rule.low, rule.high); };
  switch (rule.kind) {
    case Kind::Text:
      if (rule.words.empty() || std::find(rule.words.begin(), rule.words.end(), value) != rule.words.end())
        return "";
      return fmt::format("expected {}", fmt::join(rule.words, ", "));
    case Kind::Number: {
      auto number = ParseLevelNumber(value);
      if (!number) return "not a number";
      return inRange(*number) ? "" : "expected a number " + range();
    }
    case Kind::Point: {
      auto point = ParseLevelPoint(value);
      if (!point) return "expected a point X,Y";
      return inRange(point->x) && inRange(point->y) ? "" : "expected coordinates " + range();
    }
    case Kind::Flag:
      for (const char* word : {"yes", "no", "true", "false", "1", "0"})
        if (value == word) return "";
      return "expected yes or no";
    case Kind::Link:
      return "";
  }
  return "";
}

std::string CheckLink(const KeyRule& rule, const std::string& value, const LevelData& level) {
  if (rule.kind != KeyRule::Kind::Link) return "";
  const LevelEntity* other = level.Find(value);
  if (!other) return "the level has no entity \"" + value + "\"";
  if (!rule.words.empty() && std::find(rule.words.begin(), rule.words.end(), other->kind) == rule.words.end())
    return fmt::format("\"{}\" is a {}, expected a {}", value, other->kind, fmt::join(rule.words, " or "));
  return "";
}

std::string EntityName(const LevelEntity& e) {
  std::string kind = e.kind;
  if (!kind.empty()) kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
  return kind + "_" + e.id;
}

std::string EntityPath(const LevelEntity& e) { return "Level/" + EntityName(e); }

namespace scene_json {

nlohmann::json Object(const std::string& name, Vec2 position, nlohmann::json components,
                      nlohmann::json children) {
  // A braced list of one component, {Box(...)}, is that component itself under
  // clang and a list of it under GCC; the scene always gets a list.
  if (components.is_object()) components = nlohmann::json::array({std::move(components)});
  if (children.is_object()) children = nlohmann::json::array({std::move(children)});
  nlohmann::json o = {
      {"name", name}, {"position", {position.x, position.y}}, {"components", std::move(components)}};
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
  if (!set.is_null()) o["set"] = std::move(set);
  return o;
}

}  // namespace scene_json
}  // namespace ef
