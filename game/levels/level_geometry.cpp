#include "game/levels/level_geometry.hpp"

#include <map>

namespace ef {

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
