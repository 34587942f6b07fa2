/*
 * Draws one page of level slots at a time and sells the locked ones for diamonds. OnEnable counts
 * the pages and draws; turning a page or buying a level draws again, which first removes the old
 * slots. Whether a slot is open is read from the saved purchase on each draw, so a purchase must
 * be stored before the redraw. A click on an affordable locked slot copies its level to
 * levelUnlock and opens the panel, and ConfirmBuy works from that copy.
 */
#include "game/menu/level_manager.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/audio_control.hpp"
#include "game/state/diamonds.hpp"
#include "game/state/level_order.hpp"

namespace ef {
namespace {

// A missing root, path or Text is passed over without an error, so a template may leave a label
// out.
void SetText(GameObject* root, const std::string& path, const std::string& text) {
  if (!root) return;
  if (Transform* t = root->transform().Find(path))
    if (auto* label = t->gameObject()->GetComponent<Text>()) label->text = text;
}

void Show(GameObject* root, const std::string& path, bool shown) {
  if (!root) return;
  if (Transform* t = root->transform().Find(path)) t->gameObject()->SetActive(shown);
}

// Open and locked slots are both clicked through the button on the "Lv" child; what a click does
// depends on the listener added to it.
Button* SlotButton(GameObject* slot) {
  Transform* t = slot ? slot->transform().Find("Lv") : nullptr;
  return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}

}  // namespace

// Returns an empty string on success and otherwise the reason for the refusal. Keys left out keep
// the value v already had, while a missing sceneName fails the check at the end if v had none.
std::string FieldTraits<Level>::Load(const nlohmann::json& j, Level& v, LoadContext&) {
  if (!j.is_object()) return "a level is {\"level\", \"sceneName\", \"redDiamonds\", \"blueDiamonds\"}";
  for (const auto& [key, value] : j.items()) {
    // Picks the field a numeric key writes to; null means the key is sceneName or unknown.
    int* number = key == "level"          ? &v.level
                  : key == "redDiamonds"  ? &v.redDiamonds
                  : key == "blueDiamonds" ? &v.blueDiamonds
                                          : nullptr;
    if (number) {
      // The type is tested before the value is read, so the conversion sees only whole numbers.
      // Zero is allowed, so a level can be free.
      if (!value.is_number_integer() || value.get<int>() < 0) return key + " must be a whole number from 0";
      *number = value.get<int>();
    } else if (key == "sceneName") {
      if (!value.is_string()) return "sceneName must be a text";
      v.sceneName = value.get<std::string>();
    } else {
      return "unknown key \"" + key + "\"";
    }
  }
  // The name is also the saved key of the purchase, so it has no blanks.
  if (v.sceneName.empty() || v.sceneName.find_first_of(" \t") != std::string::npos)
    return "sceneName must be a scene name without blanks";
  return "";
}

nlohmann::json FieldTraits<Level>::Dump(const Level& v) {
  return {{"level", v.level},
          {"sceneName", v.sceneName},
          {"redDiamonds", v.redDiamonds},
          {"blueDiamonds", v.blueDiamonds}};
}

bool LevelManager::IsLevelAvaliable(const std::string& levelName) {
  return LevelOrder::IsPurchased(levelName);
}

// Uses the scene name itself as the settings key. ConfirmBuy follows this with Settings::Save.
void LevelManager::SetLevelAvaliable(const std::string& levelName) { Settings::SetInt(levelName, 1); }

// Rounds the page count up: 23 levels at 10 per page give (23 + 9) / 10 = 3. A blocks value below
// 1 counts as 1, which avoids a division by zero.
void LevelManager::CountTabs() {
  int perPage = std::max(1, blocks);
  TotalTabs = (static_cast<int>(levels.size()) + perPage - 1) / perPage;
  // Brings a loaded tab back into range: tab 5 of 3 pages becomes 3. With no levels TotalTabs is
  // 0, yet tab stays 1.
  tab = std::clamp(tab, 1, std::max(1, TotalTabs));
}

// The pages are counted first because DrawSlots relies on a tab that is in range. OnDisable
// removes the slots, so they have to be made again here.
void LevelManager::OnEnable() {
  CountTabs();
  ShowMyDiamonds();
  DrawSlots();
}

void LevelManager::Start() {
  Ref<LevelManager> self(this);
  auto bind = [&](const Ref<Button>& button, void (LevelManager::*step)()) {
    if (button)
      button->onClick.AddListener([self, step] {
        // The listener holds a Ref and tests it at the click, so a button that outlives this
        // manager does nothing.
        if (self) ((*self).*step)();
      });
  };
  bind(nextTab, &LevelManager::NextTab);
  bind(previewTab, &LevelManager::PreviewTab);
  bind(buy, &LevelManager::ConfirmBuy);
  ShowMyDiamonds();
  DrawSlots();
}

void LevelManager::Update() {
  // Written each frame, so the code that changes tab need not touch the label.
  if (pageCount) pageCount->text = std::to_string(tab) + "/" + std::to_string(TotalTabs);
}

void LevelManager::ShowMyDiamonds() {
  if (myRedDiamonds) myRedDiamonds->text = std::to_string(Diamonds::GetRedDiamonds());
  if (myBlueDiamonds) myBlueDiamonds->text = std::to_string(Diamonds::GetBlueDiamonds());
}

void LevelManager::NextTab() {
  AudioControl::OpenSound("click");
  // Wraps past the last page: with 3 pages, 3 goes to 1. With none, 1 stays 1.
  tab = tab + 1 > TotalTabs ? 1 : tab + 1;
  DrawSlots();
}

void LevelManager::PreviewTab() {
  AudioControl::OpenSound("click");
  // Wraps the other way, from 1 to 3 with 3 pages; the max keeps tab at 1 when there are no pages.
  tab = tab - 1 < 1 ? std::max(1, TotalTabs) : tab - 1;
  DrawSlots();
}

void LevelManager::ClearSlots() {
  // Hidden at once, so the new page never lays out beside the old one.
  for (auto& slot : slots)
    if (slot) {
      slot->SetActive(false);
      Destroy(slot.get());
    }
  slots.clear();
}

void LevelManager::DrawSlots() {
  ClearSlots();
  int perPage = std::max(1, blocks);
  for (int a = 0; a < static_cast<int>(levels.size()); ++a) {
    // Page numbers start at 1 and indexes at 0: tab 2 with 10 per page keeps indexes 10 to 19.
    if (a < (tab - 1) * perPage || a >= tab * perPage) continue;
    if (IsLevelAvaliable(levels[a].sceneName))
      SlotAvaliable(levels[a]);
    else
      SlotUnavailable(levels[a]);
  }
}

GameObject* LevelManager::MakeSlot(const Level& level) {
  GameObject* slot = slotLv.Instantiate(content.get());
  if (!slot) return nullptr;
  slot->name = "SlotLv" + std::to_string(level.level);
  // Recorded here so that ClearSlots can find and remove it; a slot made any other way would stay
  // on the next page.
  slots.push_back(slot);
  return slot;
}

void LevelManager::SlotAvaliable(const Level& level) {
  GameObject* slot = MakeSlot(level);
  if (!slot) return;
  Show(slot, "Lock", false);
  // Pads to two digits: 7 shows as "07", 12 as "12".
  SetText(slot, "Lv/Text", (level.level < 10 ? "0" : "") + std::to_string(level.level));
  std::string scene = level.sceneName;
  if (Button* b = SlotButton(slot))
    b->onClick.AddListener([scene] {
      AudioControl::OpenSound("click");
      SceneManager::LoadScene(scene);
    });
}

void LevelManager::SlotUnavailable(const Level& level) {
  GameObject* slot = MakeSlot(level);
  if (!slot) return;
  Show(slot, "Lv/Text", false);
  SetText(slot, "Lock/MyRedDiamonds/text", std::to_string(level.redDiamonds));
  SetText(slot, "Lock/MyBlueDiamonds/text", std::to_string(level.blueDiamonds));
  Ref<LevelManager> self(this);
  if (Button* b = SlotButton(slot))
    b->onClick.AddListener([self, level] {
      if (!self) return;
      AudioControl::OpenSound("click");
      // Both balances must cover the price; if either falls short, the click only makes its sound
      // and levelUnlock keeps its former value.
      if (Diamonds::GetRedDiamonds() < level.redDiamonds || Diamonds::GetBlueDiamonds() < level.blueDiamonds)
        return;
      self->levelUnlock = level;
      self->OpenPanelBuy(true);
    });
}

// The price labels are filled from levelUnlock before the panel is shown, so levelUnlock must be
// set before this is called. They are also rewritten when the panel closes.
void LevelManager::OpenPanelBuy(bool value) {
  GameObject* panel = panelConfirmBuy.get();
  SetText(panel, "MyRedDiamonds/text", std::to_string(levelUnlock.redDiamonds));
  SetText(panel, "MyBlueDiamonds/text", std::to_string(levelUnlock.blueDiamonds));
  if (panel) panel->SetActive(value);
}

void LevelManager::ConfirmBuy() {
  const Level& l = levelUnlock;
  // Checked again although the slot click already did: the balance can change while the panel is
  // open, and ConfirmBuy is also an operation that can be called without that click.
  if (l.sceneName.empty() || Diamonds::GetRedDiamonds() < l.redDiamonds ||
      Diamonds::GetBlueDiamonds() < l.blueDiamonds)
    return;
  Diamonds::RemoveRedDiamonds(l.redDiamonds);
  Diamonds::RemoveBlueDiamonds(l.blueDiamonds);
  SetLevelAvaliable(l.sceneName);
  AudioControl::OpenSound("unlock");
  // Diamonds spent and a level bought are written at once: a crash now loses neither.
  Settings::Save();
  // Only after the purchase is stored do these redraw, so the balance shows what is left and the
  // bought level's slot comes back open.
  ShowMyDiamonds();
  DrawSlots();
  if (panelConfirmBuy) panelConfirmBuy->SetActive(false);
}

EF_COMPONENT(LevelManager) {
  t.Field("slotLv", &LevelManager::slotLv)
      .Required()
      .Field("content", &LevelManager::content)
      .Required()
      .Field("panelConfirmBuy", &LevelManager::panelConfirmBuy)
      .Required()
      .Field("nextTab", &LevelManager::nextTab)
      .Field("previewTab", &LevelManager::previewTab)
      .Field("buy", &LevelManager::buy)
      .Field("myRedDiamonds", &LevelManager::myRedDiamonds)
      .Field("myBlueDiamonds", &LevelManager::myBlueDiamonds)
      .Field("pageCount", &LevelManager::pageCount)
      .Field("blocks", &LevelManager::blocks)
      .Field("slots", &LevelManager::slots)
      .Field("levels", &LevelManager::levels)
      .Field("tab", &LevelManager::tab)
      .Field("TotalTabs", &LevelManager::TotalTabs)
      .Field("levelUnlock", &LevelManager::levelUnlock)
      .Op("NextTab", &LevelManager::NextTab)
      .Op("PreviewTab", &LevelManager::PreviewTab)
      .Op("OpenPanelBuy", &LevelManager::OpenPanelBuy)
      .Op("ConfirmBuy", &LevelManager::ConfirmBuy)
      .Op("DrawSlots", &LevelManager::DrawSlots)
      .Op("ShowMyDiamonds", &LevelManager::ShowMyDiamonds);
}

}  // namespace ef
