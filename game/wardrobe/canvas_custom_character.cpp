/*
 * Drives the wardrobe screen for one chosen hero. Previewing an item goes through SetCustom, which
 * remembers it as the current product and then either offers the buy button or rewires that
 * category's set and remove buttons. Buying, by video or diamonds, ends in WardrobeStore, whose
 * listener brings the item back to Purchased for a fresh preview. What is worn lives in the store,
 * so the check marks are redrawn from there after each change. Button handlers hold a Ref to the
 * screen and test it before use.
 */
#include "game/wardrobe/canvas_custom_character.hpp"

#include <fmt/format.h>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/ad_bridge.hpp"
#include "game/ads/ad_empty.hpp"
#include "game/localization/language_switch.hpp"
#include "game/state/diamonds.hpp"
#include "game/wardrobe/wardrobe_store.hpp"

namespace ef {
namespace {

// Gives the first object of exactly this name, skipping empty references, or null.
GameObject* Named(std::vector<Ref<GameObject>>& objects, const std::string& name) {
  for (auto& o : objects)
    if (o && o->name == name) return o.get();
  return nullptr;
}

void Interactable(Ref<Button>& button, bool value) {
  if (button) button->interactable = value;
}

void ShowButton(Ref<Button>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

void CanvasCustomCharacter::Awake() {
  Ref<CanvasCustomCharacter> self(this);
  // The store has a single listener slot, so setting this one replaces whatever was there before.
  WardrobeStore::SetPurchaseListener([self](const std::string& item) {
    if (self) self->Purchased(item);
  });
}

// Empties the slot so that later purchases no longer call into this screen.
void CanvasCustomCharacter::OnDestroy() { WardrobeStore::SetPurchaseListener(nullptr); }

// Marks and wallet both come from stored values, which may have changed while the screen was
// hidden.
void CanvasCustomCharacter::OnEnable() {
  Checks();
  ShowWallet();
}

void CanvasCustomCharacter::SelectCharacter(const std::string& name) {
  // The count rises before the test, so starting from 0 the second, fourth and sixth selections
  // show the ad.
  if (++num % 2 == 0) AdBridge::ShowNative("101");
  // The buy button belongs to the item last previewed, and that preview is cleared just below.
  ShowButton(buttonBuyCustom, false);
  characterName = name;
  ClearCustoms();
  for (auto& preview : customCharacter)
    if (preview) preview->SetActive(preview->name == name);
  bool chinese = LanguageManager::mLanguage == Language::Chinese;
  if (textCharacterName)
    textCharacterName->text = name == "Fire" ? (chinese ? "火" : "Fire") : (chinese ? "冰" : "Water");
  // Has to follow the assignment of characterName, because the marks are looked up for that hero.
  Checks();
}

// Switches every mark off, then turns on at most one for each worn item, so a mark left from
// another hero or an item taken off cannot remain.
void CanvasCustomCharacter::Checks() {
  for (auto& mark : checks)
    if (mark) mark->SetActive(false);
  WornItems worn = WardrobeStore::WornBy(characterName);
  for (const std::string* name : {&worn.hat, &worn.glasses, &worn.shoes}) {
    if (name->empty()) continue;
    for (auto& mark : checks) {
      GameObject* parent = mark ? mark->Parent() : nullptr;
      // The marks sit on the item buttons, which carry the item's normalised name.
      if (parent && NormalisedName(parent->name) == NormalisedName(*name)) {
        mark->SetActive(true);
        break;
      }
    }
  }
}

// The pointers lead to this component's own members, so use them at once and do not keep them.
// Shoes leaves the switch and shares the final return, which gives every path a value.
CanvasCustomCharacter::CategoryParts CanvasCustomCharacter::Parts(WardrobeCategory category) {
  switch (category) {
    case WardrobeCategory::Hat:
      return {&hats, &buttonSetHatCustom, &buttonRemoveHatCustom};
    case WardrobeCategory::Glasses:
      return {&glasses, &buttonSetGlassesCustom, &buttonRemoveGlassesCustom};
    case WardrobeCategory::Shoes:
      break;
  }
  return {&shoes, &buttonSetShoesCustom, &buttonRemoveShoesCustom};
}

// The catalogue supplies the category; a name it does not hold changes nothing on the screen.
void CanvasCustomCharacter::Preview(const std::string& name) {
  if (const WardrobeItem* item = FindWardrobeItem(name)) SetCustom(item->category, name);
}

void CanvasCustomCharacter::SetCustom(WardrobeCategory category, const std::string& name) {
  // Stored before the empty test, so an empty name clears the current product but leaves previews
  // and buttons as they are.
  currentProfuctName = name;
  if (name.empty()) return;
  CategoryParts parts = Parts(category);
  // Only this category is hidden, so a hat preview stays visible while glasses are tried with it.
  HideAll(*parts.previews);
  if (GameObject* preview = Named(*parts.previews, name)) {
    preview->SetActive(true);
    if (auto* image = preview->GetComponent<Image>()) currentProductSprite = image->sprite;
  }
  Ref<Button>& set = *parts.set;
  Ref<Button>& remove = *parts.remove;
  // This test also shows or hides the buy button, so it is more than a query.
  if (!IsCustomIsPurchsed(name)) {
    Interactable(set, false);
    Interactable(remove, false);
  } else {
    std::string key = WardrobeStore::WornKey(characterName, category);
    Ref<CanvasCustomCharacter> self(this);
    if (set) {
      // Without this each preview would add one more handler: after Bear Hat and then Beach Hat,
      // one press would try to wear both.
      set->onClick.RemoveAllListeners();
      set->interactable = true;
      // Category and name are fixed at preview time, but the hero is read at the press, so the
      // item goes to whoever is chosen then.
      set->onClick.AddListener([self, category, name] {
        // SetWorn saves nothing when it refuses the item, so the marks and the remove button are
        // left alone.
        if (!self || !WardrobeStore::SetWorn(self->characterName, category, name)) return;
        Interactable(*self->Parts(category).remove, true);
        self->Checks();
      });
    }
    if (remove) {
      remove->onClick.RemoveAllListeners();
      // Enabled when the hero has anything stored in this category, not only when it is the item
      // being previewed.
      remove->interactable = !Settings::GetString(key).empty();
      remove->onClick.AddListener([self, category] {
        if (!self) return;
        // An empty name is how the store takes a category off, and it needs no ownership.
        WardrobeStore::SetWorn(self->characterName, category, "");
        Interactable(*self->Parts(category).remove, false);
        self->Checks();
      });
    }
  }
  if (category != WardrobeCategory::Hat) Checks();
}

// Answers whether the item is owned and sets the buy button to match: hidden when owned, otherwise
// shown with a single fresh handler.
bool CanvasCustomCharacter::IsCustomIsPurchsed(const std::string& name) {
  if (WardrobeStore::IsOwned(name)) {
    ShowButton(buttonBuyCustom, false);
    return true;
  }
  ShowButton(buttonBuyCustom, true);
  if (buttonBuyCustom) {
    buttonBuyCustom->onClick.RemoveAllListeners();
    Ref<CanvasCustomCharacter> self(this);
    // Only the screen is captured; the product name and picture are read at the press, so the
    // panel shows the latest preview.
    buttonBuyCustom->onClick.AddListener([self] {
      if (!self) return;
      if (self->panelConfirmBuy) self->panelConfirmBuy->SetActive(true);
      if (self->textProductName) self->textProductName->text = self->currentProfuctName;
      if (self->productImage) self->productImage->sprite = self->currentProductSprite;
      // Also puts the price back where an earlier failed purchase may have left its message.
      self->ShowWallet();
    });
  }
  return false;
}

// Nothing is recorded here: the ad hub gets the name, and ownership follows through the completion
// set in RegisterWardrobe.
void CanvasCustomCharacter::BuyConfirm() { AdEmpty::Btn_BuyCustomItem(currentProfuctName); }

void CanvasCustomCharacter::BuyWithDiamonds() {
  if (!WardrobeStore::BuyWithDiamonds(currentProfuctName)) {
    if (textPrice) textPrice->text = "Not enough diamonds";
    return;
  }
  // The listener has already run inside the store's call, so wallet and preview are up to date
  // when the panel closes.
  CloseBuy();
}

void CanvasCustomCharacter::CloseBuy() {
  if (panelConfirmBuy) panelConfirmBuy->SetActive(false);
}

void CanvasCustomCharacter::ShowWallet() {
  auto price = WardrobeStore::ItemPrice();
  if (textPrice) textPrice->text = fmt::format("{} red + {} blue", price.red, price.blue);
  if (textWallet)
    textWallet->text =
        fmt::format("{} red  {} blue", Diamonds::GetRedDiamonds(), Diamonds::GetBlueDiamonds());
}

void CanvasCustomCharacter::ButtonClick() {
  // Counts apart from hero selections; from 0, the third and sixth clicks show the ad.
  if (++btnNum % 3 == 0) AdBridge::ShowNative("101");
}

void CanvasCustomCharacter::ClearCustoms() {
  ClearHat();
  ClearGlasses();
  ClearShoes();
}

// Ownership is recorded before this runs, so the new preview finds the item owned, hides the buy
// button and enables the set button.
void CanvasCustomCharacter::Purchased(const std::string& item) {
  ShowWallet();
  Preview(item);
}

void CanvasCustomCharacter::HideAll(std::vector<Ref<GameObject>>& objects) {
  for (auto& o : objects)
    if (o) o->SetActive(false);
}

// Each quoted name is registered separately from its member, so renaming a member does not rename
// what the engine knows it by.
EF_COMPONENT(CanvasCustomCharacter) {
  t.Field("customCharacter", &CanvasCustomCharacter::customCharacter)
      .Field("textCharacterName", &CanvasCustomCharacter::textCharacterName)
      .Field("hats", &CanvasCustomCharacter::hats)
      .Field("glasses", &CanvasCustomCharacter::glasses)
      .Field("shoes", &CanvasCustomCharacter::shoes)
      .Field("checks", &CanvasCustomCharacter::checks)
      .Field("buttonBuyCustom", &CanvasCustomCharacter::buttonBuyCustom)
      .Field("buttonSetHatCustom", &CanvasCustomCharacter::buttonSetHatCustom)
      .Field("buttonRemoveHatCustom", &CanvasCustomCharacter::buttonRemoveHatCustom)
      .Field("buttonSetGlassesCustom", &CanvasCustomCharacter::buttonSetGlassesCustom)
      .Field("buttonRemoveGlassesCustom", &CanvasCustomCharacter::buttonRemoveGlassesCustom)
      .Field("buttonSetShoesCustom", &CanvasCustomCharacter::buttonSetShoesCustom)
      .Field("buttonRemoveShoesCustom", &CanvasCustomCharacter::buttonRemoveShoesCustom)
      .Field("panelConfirmBuy", &CanvasCustomCharacter::panelConfirmBuy)
      .Field("textProductName", &CanvasCustomCharacter::textProductName)
      .Field("textPrice", &CanvasCustomCharacter::textPrice)
      .Field("textWallet", &CanvasCustomCharacter::textWallet)
      .Field("productImage", &CanvasCustomCharacter::productImage)
      .Field("currentProfuctName", &CanvasCustomCharacter::currentProfuctName)
      .Field("characterName", &CanvasCustomCharacter::characterName)
      .Field("num", &CanvasCustomCharacter::num)
      .Field("btnNum", &CanvasCustomCharacter::btnNum)
      .Op("SelectCharacter", &CanvasCustomCharacter::SelectCharacter)
      .Op("SetCustomHat", &CanvasCustomCharacter::SetCustomHat)
      .Op("SetCustomGlasses", &CanvasCustomCharacter::SetCustomGlasses)
      .Op("SetCustomShoes", &CanvasCustomCharacter::SetCustomShoes)
      .Op("Preview", &CanvasCustomCharacter::Preview)
      .Op("BuyConfirm", &CanvasCustomCharacter::BuyConfirm)
      .Op("BuyWithDiamonds", &CanvasCustomCharacter::BuyWithDiamonds)
      .Op("CloseBuy", &CanvasCustomCharacter::CloseBuy)
      .Op("ButtonClick", &CanvasCustomCharacter::ButtonClick);
}

}  // namespace ef
