#pragma once

#include <vector>

#include "engine/core/math.hpp"
#include "game/levels/level_file.hpp"

namespace ef {

// An axis-aligned block of map cells, in cells (bottom-left origin).
struct CellRect {
  int x, y, w, h;
};

// Merges the cells that `inClass` accepts into few rectangles: runs along each
// row first, then runs of equal span stacked on the rows above.
std::vector<CellRect> MergeCells(const LevelData& level, bool (*inClass)(char glyph));

// The open top of a row of floor cells in a block, from x to x + w at height y,
// and where the ground goes on past each end (the next floor of another kind, up a
// wall, down a ledge or a ramp), so its surface can meet the next piece smoothly.
struct FloorTop {
  int x, w, y;
  Vec2 beyondLeft, beyondRight;
};
std::vector<FloorTop> FloorTops(const LevelData& level, const CellRect& block);

// A straight ramp of slope cells, each one up and one along from the last.
struct Ramp {
  int x, y, length;
  bool risesRight;
};
std::vector<Ramp> FindRamps(const LevelData& level);

}  // namespace ef
