/*
 * Sorts a build index into one of three level ranges and answers from that range whether the level
 * is open and what follows a win. Progress and purchases are read from the settings store on each
 * call, and a level counts as built only when its scene document can be had. No state is kept
 * here.
 */
#include "game/state/level_order.hpp"

#include "engine/core/engine.hpp"
#include "engine/storage/settings_store.hpp"

namespace ef {
namespace {

struct Range {
  int first, last;
};
constexpr Range kRanges[] = {{LevelOrder::kFirstNormal, LevelOrder::kLastNormal},
                             {LevelOrder::kFirstEasy, LevelOrder::kLastEasy},
                             {LevelOrder::kFirstPurchasable, LevelOrder::kLastPurchasable}};

// Both ends are inclusive, and an index in no range, such as 1 or 82, gives null.
const Range* RangeOf(int index) {
  for (const Range& r : kRanges)
    if (index >= r.first && index <= r.last) return &r;
  return nullptr;
}

// A level of the build list whose scene has been made (levels are added one by one).
bool Built(const std::string& name) {
  std::string file, error;
  return !name.empty() && Engine::Instance().Scenes().Document(name, file, error).has_value();
}

}  // namespace

bool LevelOrder::IsLevel(int index) { return RangeOf(index) != nullptr; }

bool LevelOrder::IsPurchased(const std::string& sceneName) { return Settings::GetInt(sceneName) == 1; }

bool LevelOrder::IsOpen(int index) {
  const Range* range = RangeOf(index);
  if (!range) return false;
  const std::string name = Engine::Instance().Scenes().NameAt(index);
  if (!Built(name)) return false;
  if (range->first == kFirstPurchasable) return IsPurchased(name);
  // Winning level i leaves its range's key at i or beyond, which opens level i + 1.
  if (range->first == kFirstNormal)
    return Settings::GetInt("OpenEasyModeRB") == 1 &&
           (index == kFirstNormal || Settings::GetInt("saveScence", 0) >= index - 1);
  // The default of 21 keeps level 23 closed until 22 is won, since 21 >= 22 fails; level 22 itself
  // needs no stored win.
  return index == kFirstEasy || Settings::GetInt("saveScenceEasy", kFirstEasy - 1) >= index - 1;
}

bool LevelOrder::MayPlayLocally(int index) {
  if (index < kFirstPurchasable || index > kLastPurchasable) return true;
  return IsPurchased(Engine::Instance().Scenes().NameAt(index));
}

int LevelOrder::NextAfterWin(int index) {
  const Range* range = RangeOf(index);
  // Ranges are not chained: winning 21 returns to the menu, not on to easy level 22.
  if (!range || index == range->last) return kMenu;
  int next = index + 1;
  std::string name = Engine::Instance().Scenes().NameAt(next);
  if (range->first == kFirstPurchasable && !IsPurchased(name)) return kMenu;
  return Built(name) ? next : kMenu;
}

}  // namespace ef
