/*
 * Keeps the owned expressions and the wheel's slots in the settings store and draws the shop from
 * them. The file name of an entry's picture is the expression's id, which ties together the entry,
 * its lock, its saved count and its slot. A click reaches Choose: an owned id goes in or out of
 * the wheel, while another asks the ad hub for a video whose callback grants the id and then uses
 * it. Start has to grant the free expressions before the first refresh in OnEnable.
 */
#include "game/online/expression_shop.hpp"

#include <filesystem>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/ads/ad_empty.hpp"

namespace ef {
namespace expressions {
namespace {

constexpr const char* kLegacyPrefix = "expression";

}  // namespace

std::string SlotKey(int slot) { return "expression" + std::to_string(slot); }

std::string InSlot(int slot) { return Settings::GetString(SlotKey(slot)); }

bool IsOwned(const std::string& id) {
  if (id.empty()) return false;
  // Searching backwards from position 0 can only match at the very start, so the second half is a
  // starts-with test for the older string form.
  return Settings::GetInt(id, 0) >= 1 || Settings::GetString(id).rfind(kLegacyPrefix, 0) == 0;
}

// A save from before, holding the string, starts counting at one.
void Grant(const std::string& id) { Settings::SetInt(id, std::max(0, Settings::GetInt(id, 0)) + 1); }

bool GrantFreeOnce() {
  // The presence of the key decides, not its value, so a free expression the player has taken out
  // of the wheel is not put back at the next start.
  if (Settings::HasKey(kGrantedKey)) return false;
  Settings::SetInt(kGrantedKey, 1);
  // Raises a missing count to 1 but never lowers one: a count of 3 stays 3.
  for (const std::string& id : kFree) Settings::SetInt(id, std::max(1, Settings::GetInt(id, 0)));
  for (int slot = 0; slot < static_cast<int>(kFree.size()); ++slot)
    Settings::SetString(SlotKey(slot), kFree[static_cast<size_t>(slot)]);
  Settings::Save();
  return true;
}

// "emoji/Alpha" gives "Alpha". Since the folder is dropped, two pictures with the same file name
// in different folders would share one id and one saved count.
std::string IdOfPicture(const std::string& path) { return std::filesystem::path(path).stem().string(); }

SlotChange Toggle(const std::string& id) {
  bool inWheel = false;
  // The whole wheel is searched first because it can have gaps: with slot 0 empty and the id in
  // slot 2, a single pass would add it to slot 0 and leave it in the wheel twice.
  for (int i = 0; i < kSlots; ++i) inWheel = inWheel || InSlot(i) == id;
  for (int i = 0; i < kSlots; ++i) {
    const std::string held = InSlot(i);
    if (!inWheel && held.empty()) {
      Settings::SetString(SlotKey(i), id);
      Settings::Save();
      return {SlotChange::Added, i};
    }
    if (inWheel && held == id) {
      Settings::DeleteKey(SlotKey(i));
      Settings::Save();
      return {SlotChange::Removed, i};
    }
  }
  // Reached only when the id is not in the wheel and no slot is empty; nothing has been written.
  return {SlotChange::Full, -1};
}

}  // namespace expressions

void BuyExpression::Start() {
  for (const Ref<GameObject>& entry : expressions) {
    if (!entry) continue;
    auto* button = entry->GetComponent<Button>();
    if (!button) button = entry->AddComponent<Button>();
    GameObject* go = entry.get();
    button->onClick.AddListener([this, go] { Choose(go); });
  }
  expressions::GrantFreeOnce();
  // Must be set before the call below, which otherwise returns at its guard and leaves the shop
  // without its first refresh.
  started_ = true;
  OnEnable();
}

void BuyExpression::OnEnable() {
  // The first showing waits for Start, which grants the free expressions first.
  if (!started_) return;
  CheckButtonPackage();
  CheckLocked();
  CheckCircle();
}

// Returns the first entry whose picture has this id, or null. A result always has an Image, which
// CheckCircle relies on.
GameObject* BuyExpression::EntryOf(const std::string& id) const {
  for (const Ref<GameObject>& entry : expressions)
    if (entry)
      if (auto* picture = entry->GetComponent<Image>();
          picture && expressions::IdOfPicture(picture->sprite) == id)
        return entry.get();
  return nullptr;
}

void BuyExpression::ShowMark(const std::string& id, bool shown) {
  GameObject* entry = EntryOf(id);
  // The selection mark has to be the entry's first child; reordering the children would switch
  // something else on and off.
  if (Transform* mark = entry ? entry->transform().GetChild(0) : nullptr)
    mark->gameObject()->SetActive(shown);
}

void BuyExpression::UseExpression(std::string id) {
  const expressions::SlotChange change = expressions::Toggle(id);
  // Null when the wheel was full, where the slot is -1, and when the scene lists fewer pictures
  // than there are slots. The saved wheel has changed by then in the second case; only the drawing
  // is skipped.
  Image* shopSlot = change.slot >= 0 && change.slot < static_cast<int>(circleSlots.size())
                        ? circleSlots[static_cast<size_t>(change.slot)].get()
                        : nullptr;
  switch (change.kind) {
    case expressions::SlotChange::Added: {
      ShowMark(id, true);
      GameObject* entry = EntryOf(id);
      auto* picture = entry ? entry->GetComponent<Image>() : nullptr;
      if (shopSlot && picture) shopSlot->sprite = picture->sprite;
      break;
    }
    case expressions::SlotChange::Removed:
      ShowMark(id, false);
      if (shopSlot) shopSlot->sprite = alpha;
      break;
    case expressions::SlotChange::Full:
      if (limitExceeded) limitExceeded->SetActive(true);
      // Restarting the timer keeps the notice up for a full second after the latest click, not the
      // first.
      StopRoutine("HideLimit");
      StartRoutine(HideLimitLater(), "HideLimit");
      break;
  }
}

Routine BuyExpression::HideLimitLater() {
  co_await RealSeconds(kNoticeSeconds);
  DisableLimiteExceeded();
}

void BuyExpression::CheckButtonPackage() {
  if (!buttonPackage) return;
  // Only the presence of the key matters. With it the button can no longer be pressed, but its
  // visibility is left alone.
  if (Settings::HasKey(expressions::kPackageKey)) {
    if (auto* button = buttonPackage->GetComponent<Button>()) button->SetInteractable(false);
  } else {
    buttonPackage->SetActive(true);
  }
}

// Locks are only ever hidden here, never shown again, so it can be repeated after each grant.
void BuyExpression::CheckLocked() {
  for (const Ref<GameObject>& entry : expressions) {
    if (!entry) continue;
    auto* picture = entry->GetComponent<Image>();
    Transform* lock = entry->transform().Find("Lock");
    if (picture && lock && expressions::IsOwned(expressions::IdOfPicture(picture->sprite)))
      lock->gameObject()->SetActive(false);
  }
}

void BuyExpression::CheckCircle() {
  for (int i = 0; i < expressions::kSlots; ++i) {
    const std::string id = expressions::InSlot(i);
    // An empty slot is passed over: its picture and the marks of other entries stay as they are,
    // and UseExpression is what resets them on removal.
    if (id.empty()) continue;
    GameObject* entry = EntryOf(id);
    if (!entry) continue;
    ShowMark(id, true);
    if (i < static_cast<int>(circleSlots.size()) && circleSlots[static_cast<size_t>(i)])
      circleSlots[static_cast<size_t>(i)]->sprite = entry->GetComponent<Image>()->sprite;
  }
}

bool BuyExpression::IsPurchased(std::string id) { return expressions::IsOwned(id); }

void BuyExpression::DisableLimiteExceeded() {
  if (limitExceeded) limitExceeded->SetActive(false);
}

void BuyExpression::DisableNotPurchased() {
  if (alertNotPurchased) alertNotPurchased->SetActive(false);
}

void BuyExpression::Choose(GameObject* entry) {
  auto* picture = entry ? entry->GetComponent<Image>() : nullptr;
  if (!picture) return;
  const std::string id = expressions::IdOfPicture(picture->sprite);
  if (expressions::IsOwned(id)) {
    UseExpression(id);
    return;
  }
  AdEmpty* hub = AdEmpty::Instance.get();
  if (!hub) {
    LogError("expressions: no rewarded-video hub in {}: \"{}\" stays locked", gameObject()->Path(), id);
    return;
  }
  // A confirmation window the hub already has is kept; the shop's own only fills the gap.
  if (!hub->EmojisYN) hub->EmojisYN = confirmVideo;
  // The shop may be gone when the video ends. The callback therefore grants and saves first, and
  // touches the shop only if the Ref still holds.
  Ref<BuyExpression> shop(this);
  hub->Btn_BuyExpression([shop, id] {
    expressions::Grant(id);
    Settings::Save();
    if (!shop) return;
    // Using the id is a toggle, so an id not yet in the wheel goes into the lowest empty slot, or
    // brings up the limit notice when all five are taken. It stays owned either way.
    shop->UseExpression(id);
    shop->CheckLocked();
  });
}

void BuyExpression::WatchVideo() {
  // Without a hub the answer has no effect.
  if (AdEmpty* hub = AdEmpty::Instance.get()) hub->EmojisY();
}

void BuyExpression::SkipVideo() {
  if (AdEmpty* hub = AdEmpty::Instance.get()) hub->EmojisN();
}

EF_COMPONENT(BuyExpression) {
  t.Field("expressions", &BuyExpression::expressions)
      .Field("circleSlots", &BuyExpression::circleSlots)
      .Field("alpha", &BuyExpression::alpha)
      .Field("limitExceeded", &BuyExpression::limitExceeded)
      .Field("alertNotPurchased", &BuyExpression::alertNotPurchased)
      .Field("buttonPackage", &BuyExpression::buttonPackage)
      .Field("confirmVideo", &BuyExpression::confirmVideo)
      .Op("UseExpression", &BuyExpression::UseExpression)
      .Op("CheckButtonPackage", &BuyExpression::CheckButtonPackage)
      .Op("CheckLocked", &BuyExpression::CheckLocked)
      .Op("CheckCircle", &BuyExpression::CheckCircle)
      .Op("DisableLimiteExceeded", &BuyExpression::DisableLimiteExceeded)
      .Op("DisableNotPurchased", &BuyExpression::DisableNotPurchased)
      .Op("WatchVideo", &BuyExpression::WatchVideo)
      .Op("SkipVideo", &BuyExpression::SkipVideo);
}

}  // namespace ef
