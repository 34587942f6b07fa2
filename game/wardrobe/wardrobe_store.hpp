#pragma once

#include <functional>
#include <string>

#include "game/wardrobe/wardrobe_catalogue.hpp"

namespace ef {

// What one hero wears; an empty name is none.
struct WornItems {
  std::string hat, glasses, shoes;
};

// Ownership and worn items, over the settings store: "Custom_<name>" holds the
// ownership digest of an item bought, "custom<Fire|Water><Hat|Glasses|Shoes>" the worn name.
class WardrobeStore {
 public:
  static bool IsOwned(const std::string& item);
  static void RecordOwnership(const std::string& item);
  // What `character` ("Fire" or "Water") wears, as saved. A saved name that is not a
  // catalogue item reads as none. This is what the other device is sent online.
  static WornItems WornBy(const std::string& character);
  static std::string WornKey(const std::string& character, WardrobeCategory category);
  // Wears an owned item, or takes the category off with an empty name; false (and
  // nothing saved) for an item not owned or not of that category.
  static bool SetWorn(const std::string& character, WardrobeCategory category, const std::string& item);

  // The purchase completion of a watched video: ownership recorded, the open wardrobe
  // screen told. Nothing is worn by itself.
  static void CompletePurchase(const std::string& item);
  // Buys with diamonds of both colours at the configured price; false when the wallet
  // is short or the item is owned already.
  static bool BuyWithDiamonds(const std::string& item);
  struct Price {
    int red = 5, blue = 5;
  };
  static Price ItemPrice();

  // Called after every completed purchase (the open wardrobe screen listens).
  static void SetPurchaseListener(std::function<void(const std::string& item)> listener);
};

}  // namespace ef
