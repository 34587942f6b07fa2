/*
 * Keeps ownership and worn items in the settings store and carries purchases through to the
 * wardrobe screen. Both ways of buying end in CompletePurchase, which records ownership and then
 * tells the listener. Ownership is stored as a digest that IsOwned computes again and compares, so
 * the writing and reading sides must build it alike. Worn names are checked against the catalogue
 * when saved and again when read.
 */
#include "game/wardrobe/wardrobe_store.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/resources/assets.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/state/diamonds.hpp"

namespace ef {
namespace {

// One slot per engine; empty while no wardrobe screen is listening.
PerEngine<std::function<void(const std::string&)>> purchaseListener;

// "Bear Hat" is kept under "Custom_bearhat", so spacing and case do not change the key.
std::string OwnershipKey(const std::string& item) { return "Custom_" + NormalisedName(item); }

std::string WornName(const std::string& key, WardrobeCategory category) {
  std::string name = Settings::GetString(key);
  const WardrobeItem* item = FindWardrobeItem(name);
  return item && item->category == category ? name : std::string();
}

}  // namespace

bool WardrobeStore::IsOwned(const std::string& item) {
  std::string n = NormalisedName(item);
  return !n.empty() && Settings::GetString(OwnershipKey(item)) == Encripty::GenerateHashMd5(n);
}

void WardrobeStore::RecordOwnership(const std::string& item) {
  std::string n = NormalisedName(item);
  // Digests the normalised name, just as IsOwned does; a changed config text would make earlier
  // entries stop matching.
  Settings::SetString(OwnershipKey(item), Encripty::GenerateHashMd5(n));
  Settings::Save();
}

std::string WardrobeStore::WornKey(const std::string& character, WardrobeCategory category) {
  // Any character but "Fire" maps to "Water"; the fire hero's hat is under "customFireHat".
  return std::string("custom") + (character == "Fire" ? "Fire" : "Water") + CategoryWord(category);
}

WornItems WardrobeStore::WornBy(const std::string& character) {
  return {WornName(WornKey(character, WardrobeCategory::Hat), WardrobeCategory::Hat),
          WornName(WornKey(character, WardrobeCategory::Glasses), WardrobeCategory::Glasses),
          WornName(WornKey(character, WardrobeCategory::Shoes), WardrobeCategory::Shoes)};
}

bool WardrobeStore::SetWorn(const std::string& character, WardrobeCategory category,
                            const std::string& item) {
  // An empty name skips the checks, so taking an item off always gets saved.
  if (!item.empty()) {
    const WardrobeItem* found = FindWardrobeItem(item);
    if (!found || found->category != category || !IsOwned(item)) return false;
  }
  Settings::SetString(WornKey(character, category), item);
  Settings::Save();
  return true;
}

void WardrobeStore::CompletePurchase(const std::string& item) {
  if (!FindWardrobeItem(item)) {
    LogError("purchase of \"{}\" refused: no such wardrobe item", item);
    return;
  }
  // Comes before the listener, which previews the item again and needs to find it owned.
  RecordOwnership(item);
  // Calling an empty std::function throws, hence the test.
  if (purchaseListener.Value()) purchaseListener.Value()(item);
}

bool WardrobeStore::BuyWithDiamonds(const std::string& item) {
  Price price = ItemPrice();
  if (!FindWardrobeItem(item) || IsOwned(item)) return false;
  // Both colours are checked before either is taken: at 5 and 5, a wallet of 7 red and 4 blue is
  // refused and keeps both amounts.
  if (Diamonds::GetRedDiamonds() < price.red || Diamonds::GetBlueDiamonds() < price.blue) return false;
  Diamonds::RemoveRedDiamonds(price.red);
  Diamonds::RemoveBlueDiamonds(price.blue);
  CompletePurchase(item);
  return true;
}

WardrobeStore::Price WardrobeStore::ItemPrice() {
  Price price;
  auto file = (AssetRoot() / "config" / "wardrobe.json").string();
  auto j = nlohmann::json::parse(ReadFile(file).value_or(""), nullptr, false);
  // Without a readable config or a price entry, the default of 5 red and 5 blue applies and
  // nothing is logged.
  if (!j.is_object() || !j.contains("price")) return price;
  const auto& p = j["price"];
  // The null fallback fails the integer test, so a missing colour is handled like a wrong type; 0
  // is accepted.
  if (p.is_object() && p.value("red", nlohmann::json()).is_number_integer() &&
      p.value("blue", nlohmann::json()).is_number_integer() && p["red"].get<int>() >= 0 &&
      p["blue"].get<int>() >= 0) {
    price.red = p["red"].get<int>();
    price.blue = p["blue"].get<int>();
  } else {
    LogError("{}: \"price\" needs whole numbers \"red\" and \"blue\" of at least 0", file);
  }
  return price;
}

void WardrobeStore::SetPurchaseListener(std::function<void(const std::string&)> listener) {
  purchaseListener = std::move(listener);
}

}  // namespace ef
