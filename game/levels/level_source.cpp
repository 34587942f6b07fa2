/*
 * Builds a scene from level text by parsing it and then expanding it, and offers this to the scene
 * list as a source keyed by scene name.
 */
#include "game/levels/level_source.hpp"

#include "engine/resources/assets.hpp"
#include "game/levels/entity_kinds.hpp"
#include "game/levels/level_expander.hpp"

namespace ef {

std::optional<nlohmann::json> BuildLevelScene(const std::string& text, const std::string& file,
                                              const std::string& name, std::string& error) {
  auto level = ParseLevel(text, file, error);
  if (!level) return std::nullopt;
  // A level may omit its name, but one that gives a different name from the scene requested is
  // refused.
  if (!level->name.empty() && level->name != name) {
    error = file + ": the level calls itself \"" + level->name + "\"";
    return std::nullopt;
  }
  level->name = name;
  nlohmann::json scene;
  error = ExpandLevel(*level, scene);
  if (!error.empty()) return std::nullopt;
  return scene;
}

void AddLevelSource(SceneList& scenes) {
  // Kinds go in before the source, so no level is built through it without them.
  RegisterBasicEntityKinds();
  RegisterMechanismEntityKinds();
  scenes.AddSource(
      [](const std::string& name, std::string& file, std::string& error) -> std::optional<nlohmann::json> {
        auto path = FindAsset(name, {"levels"}, {".level"});
        // No such level file: error stays untouched, unlike the unreadable file below.
        if (!path) return std::nullopt;
        file = path->string();
        auto text = ReadFile(*path);
        if (!text) {
          error = file + ": cannot be read";
          return std::nullopt;
        }
        return BuildLevelScene(*text, file, name, error);
      });
}

}  // namespace ef
