#pragma once

#include <string>

namespace ef {

// The build list's level ranges: normal levels "lv01"… at 2–21, easy levels
// "EasyModelv1"… at 22–51, purchasable levels "Hard01"… at 52–81.
class LevelOrder {
 public:
  static constexpr int kMenu = 1;
  static constexpr int kFirstNormal = 2, kLastNormal = 21;
  static constexpr int kFirstEasy = 22, kLastEasy = 51;
  static constexpr int kFirstPurchasable = 52, kLastPurchasable = 81;

  // A playable level's index; anything else (the splash, the menu, a number from a
  // settings file or a peer that is out of range) is not.
  static bool IsLevel(int index);
  // A purchasable level is open once bought: 1 stored under its scene name.
  static bool IsPurchased(const std::string& sceneName);
  // Whether the menu lets the level be played on this device: the first of each mode
  // from the start (normal mode once it is open), each later one once the one before
  // it is won, a purchasable one once bought; and only a level that is built.
  static bool IsOpen(int index);
  // Whether a player on this device may play the level at `index`: every level but a
  // purchasable one not bought. Online, the room host's purchase is what counts.
  static bool MayPlayLocally(int index);
  // Where "next level" goes after winning `index`: the next level of the same range
  // while there is one and it is open and built, otherwise the main menu.
  static int NextAfterWin(int index);
};

}  // namespace ef
