#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace ef {

// Positions, sizes and other numbers of a level stay within this of the origin.
inline constexpr float kLevelCoordinateLimit = 10000;

// One placed thing of a level: from a map glyph ("F", "r", "X") or from a line of
// the entities section ("lever l1 x=8 y=2 gate=g1").
struct LevelEntity {
  std::string kind;  // "spawn", "door", "diamond", "box", ...
  std::string id;
  Vec2 position;  // world units; the bottom left of the map is (0, 0)
  Vec2 size{1, 1};
  std::map<std::string, std::string> props;
  int line = 0, column = 0;
  std::map<std::string, int> propColumns;  // where each key=value word starts

  std::string Prop(const std::string& key, const std::string& fallback = "") const;
};

struct LevelCamera {
  float lowX = 0, highX = 0, lowY = -2, highY = 2, smoothing = 2;
};

// A level as its designer wrote it: a tile map plus entities with ids and links.
struct LevelData {
  std::string name;
  std::string file;
  std::vector<std::string> rows;  // top row first, padded to one width
  int width = 0, height = 0;
  LevelCamera camera;
  std::vector<LevelEntity> entities;

  // The tile glyph at a cell, ' ' outside the map.
  char Tile(int column, int rowFromBottom) const;
  const LevelEntity* Find(const std::string& id) const;
  std::vector<const LevelEntity*> OfKind(const std::string& kind) const;
};

// A whole word that is a finite number ("2.5", "-1"), or a point "X,Y" of two.
std::optional<float> ParseLevelNumber(const std::string& text);
std::optional<Vec2> ParseLevelPoint(const std::string& text);

// Parses a level file; on failure returns nullopt with "file:line:column: message".
std::optional<LevelData> ParseLevel(const std::string& text, const std::string& file, std::string& error);

// Map glyphs that are solid ground of some kind (rock, slopes, pools, snow, ice).
bool IsSolidGlyph(char glyph);

}  // namespace ef
