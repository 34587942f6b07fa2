/*
 * Keeps two diamond counters and the hard mode flag in Settings, reading and writing them there on
 * each call with no copy in memory.
 */
#include "game/state/diamonds.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/statics.hpp"
#include "engine/storage/settings_store.hpp"

namespace ef {
namespace {
constexpr const char* kRed = "RedDiamonds";
constexpr const char* kBlue = "BlueDiamonds";
constexpr const char* kHardMode = "HardMode";
}  // namespace

void Diamonds::AddRedDiamonds() { Settings::SetInt(kRed, Settings::GetInt(kRed) + 1); }
void Diamonds::AddBlueDiamonds() { Settings::SetInt(kBlue, Settings::GetInt(kBlue) + 1); }
int Diamonds::GetRedDiamonds() { return Settings::GetInt(kRed); }
int Diamonds::GetBlueDiamonds() { return Settings::GetInt(kBlue); }

void Diamonds::RemoveRedDiamonds(int cost) {
  Settings::SetInt(kRed, std::max(0, Settings::GetInt(kRed) - cost));
}

void Diamonds::RemoveBlueDiamonds(int cost) {
  Settings::SetInt(kBlue, std::max(0, Settings::GetInt(kBlue) - cost));
}

// Both balances are checked before anything is spent, so 25 red and 19 blue change nothing, while
// 25 and 20 leave 5 and 0. It charges again if hard mode is already unlocked, so callers check
// that first.
void Diamonds::UnlockHardMode() {
  int red = GetRedDiamonds(), blue = GetBlueDiamonds();
  if (red < unlockHardMode || blue < unlockHardMode) return;
  Settings::SetInt(kHardMode, 1);
  RemoveBlueDiamonds(unlockHardMode);
  RemoveRedDiamonds(unlockHardMode);
  LogDebug("UnlockHardMode");
}

void Diamonds::LockHardMode() { Settings::DeleteKey(kHardMode); }

// The key's presence is the flag, whatever its value, so locking has to delete it.
bool Diamonds::IsHardModeUnlocked() { return Settings::HasKey(kHardMode); }

EF_STATIC_RESET(Diamonds) { Diamonds::unlockHardMode = 20; }

}  // namespace ef
