#include "game/levels/level_geometry.hpp"

#include <cmath>
#include <map>

namespace ef {
namespace {

bool IsSlope(char g) { return g == '/' || g == '\\'; }

// Where the ground goes on past the end of a floor top at height y whose last cell
// is beside `column` (step -1: the top's left end, +1: its right end).
Vec2 Beyond(const LevelData& level, int column, int y, int step) {
  const float edge = step < 0 ? static_cast<float>(column + 1) : static_cast<float>(column);
  const char beside = level.Tile(column, y - 1);
  if (IsSolidGlyph(level.Tile(column, y))) return {edge, y + 1.f};  // a wall or a ramp's foot rises
  // The top of a ramp falls away at 35 degrees: a ramp cell climbs one up per one along,
  // to its last cell's top corner.
  if (beside == (step < 0 ? '/' : '\\')) return {edge + step, y - std::tan(35 * kDegToRad)};
  if (IsSolidGlyph(beside) && !IsSlope(beside)) return {edge + step, static_cast<float>(y)};  // more floor
  return {edge, y - 1.f};                                                                     // a ledge
}

}  // namespace

std::vector<CellRect> MergeCells(const LevelData& level, bool (*inClass)(char glyph)) {
  std::vector<CellRect> done;
  std::map<std::pair<int, int>, CellRect> open;  // by (x, w): the block still growing upward
  for (int y = 0; y < level.height; ++y) {
    std::map<std::pair<int, int>, CellRect> next;
    for (int x = 0; x < level.width;) {
      if (!inClass(level.Tile(x, y))) {
        ++x;
        continue;
      }
      int start = x;
      while (x < level.width && inClass(level.Tile(x, y))) ++x;
      auto key = std::make_pair(start, x - start);
      auto it = open.find(key);
      if (it != open.end()) {
        CellRect grown = it->second;
        ++grown.h;
        next[key] = grown;
        open.erase(it);
      } else {
        next[key] = {start, y, x - start, 1};
      }
    }
    for (auto& [key, rect] : open) done.push_back(rect);
    open = std::move(next);
  }
  for (auto& [key, rect] : open) done.push_back(rect);
  return done;
}

std::vector<FloorTop> FloorTops(const LevelData& level, const CellRect& block) {
  std::vector<FloorTop> tops;
  const int y = block.y + block.h;
  for (int x = block.x; x < block.x + block.w;) {
    if (IsSolidGlyph(level.Tile(x, y))) {
      ++x;
      continue;
    }
    int start = x;
    while (x < block.x + block.w && !IsSolidGlyph(level.Tile(x, y))) ++x;
    tops.push_back({start, x - start, y, Beyond(level, start - 1, y, -1), Beyond(level, x, y, 1)});
  }
  return tops;
}

std::vector<Ramp> FindRamps(const LevelData& level) {
  std::vector<Ramp> ramps;
  std::vector<std::vector<bool>> used(level.width, std::vector<bool>(level.height, false));
  for (int y = 0; y < level.height; ++y) {
    for (int x = 0; x < level.width; ++x) {
      char g = level.Tile(x, y);
      if ((g != '/' && g != '\\') || used[x][y]) continue;
      bool right = g == '/';
      int step = right ? 1 : -1, length = 0;
      while (level.Tile(x + step * length, y + length) == g) {
        used[x + step * length][y + length] = true;
        ++length;
      }
      ramps.push_back({x, y, length, right});
    }
  }
  return ramps;
}

}  // namespace ef
