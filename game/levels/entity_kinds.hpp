#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/levels/level_file.hpp"

namespace ef {

// Where an entity's objects go while a level is expanded into its scene.
struct ExpandContext {
  const LevelData& level;
  nlohmann::json& levelChildren;  // objects under the scene's "Level" object
  nlohmann::json& roots;          // top objects of the scene
};

// What the value of a key must be. Values are checked when the level file is read,
// so "lift=abc" or "gate=g9" stops the level with the line and column of the value
// instead of being built as something the designer did not write.
struct KeyRule {
  enum class Kind { Text, Number, Point, Link, Flag };
  Kind kind = Kind::Text;
  std::vector<std::string> words;  // Text: the words allowed (any when empty); Link: the kinds it may name
  float low = -kLevelCoordinateLimit, high = kLevelCoordinateLimit;  // Number and Point

  static KeyRule Text(std::vector<std::string> words = {}) { return {Kind::Text, std::move(words)}; }
  static KeyRule Number(float low = -kLevelCoordinateLimit, float high = kLevelCoordinateLimit) {
    return {Kind::Number, {}, low, high};
  }
  static KeyRule Point() { return {Kind::Point, {}}; }
  static KeyRule Link(std::vector<std::string> kinds) { return {Kind::Link, std::move(kinds)}; }
  // yes/no, true/false or 1/0.
  static KeyRule Flag() { return {Kind::Flag, {}}; }
};

// "" when the value fits the rule, otherwise what is wrong with it. Links are
// checked against the level's entities once all of them are read.
std::string CheckValue(const KeyRule& rule, const std::string& value);
// "" when a link names an entity of the level of a kind the rule allows.
std::string CheckLink(const KeyRule& rule, const std::string& value, const LevelData& level);

// A kind of entity of the level format: the keys its lines may carry (besides x,
// y, w, h) and how it becomes scene objects. Mechanisms register their own kinds.
struct EntityKind {
  std::map<std::string, KeyRule> keys;
  std::function<void(const LevelEntity&, ExpandContext&)> expand;
};

void RegisterEntityKind(const std::string& kind, EntityKind entityKind);
const EntityKind* FindEntityKind(const std::string& kind);

// The scene path of an entity's object ("Level/Gate_g1"), which links point at.
std::string EntityPath(const LevelEntity& entity);
std::string EntityName(const LevelEntity& entity);

// Scene-data pieces for entity expanders.
namespace scene_json {
nlohmann::json Object(const std::string& name, Vec2 position,
                      nlohmann::json components = nlohmann::json::array(),
                      nlohmann::json children = nlohmann::json::array());
nlohmann::json Box(Vec2 size, bool trigger = false);
nlohmann::json Sprite(const std::string& picture, int order);
nlohmann::json Instance(const std::string& name, const std::string& templatePath, Vec2 position,
                        nlohmann::json set = nullptr);
}  // namespace scene_json

// Registers spawns, doors, diamonds and boxes; called once before levels load.
void RegisterBasicEntityKinds();
// Registers levers, plates, gates, platforms, chains, beams and the other mechanisms.
void RegisterMechanismEntityKinds();

}  // namespace ef
