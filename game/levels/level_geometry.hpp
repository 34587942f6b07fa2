#pragma once

#include <vector>

#include "game/levels/level_file.hpp"

namespace ef {

// An axis-aligned block of map cells, in cells (bottom-left origin).
struct CellRect {
  int x, y, w, h;
};

// Merges the cells that `inClass` accepts into few rectangles: runs along each
// row first, then runs of equal span stacked on the rows above.
std::vector<CellRect> MergeCells(const LevelData& level, bool (*inClass)(char glyph));

// A straight ramp of slope cells, each one up and one along from the last.
struct Ramp {
  int x, y, length;
  bool risesRight;
};
std::vector<Ramp> FindRamps(const LevelData& level);

}  // namespace ef
