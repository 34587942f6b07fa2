#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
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

// A kind of entity of the level format: the keys its lines may carry (besides x,
// y, w, h) and how it becomes scene objects. Mechanisms register their own kinds.
struct EntityKind {
  std::set<std::string> keys;
  std::function<void(const LevelEntity&, ExpandContext&)> expand;
};

void RegisterEntityKind(const std::string& kind, EntityKind entityKind);
const EntityKind* FindEntityKind(const std::string& kind);

// The scene path of an entity's object ("Level/Gate_g1"), which links point at.
std::string EntityPath(const LevelEntity& entity);
std::string EntityName(const LevelEntity& entity);

// Scene-data pieces for entity expanders.
namespace scene_json {
// The components are a vector, not a json value: clang and GCC read a braced
// list of one json value differently (a copy of it, or an array of it).
nlohmann::json Object(const std::string& name, Vec2 position, std::vector<nlohmann::json> components = {},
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
