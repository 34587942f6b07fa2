#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_traits.hpp"
#include "engine/core/template_ref.hpp"

namespace ef {

class Button;
class Text;

// One purchasable level: its number on the slot, its scene (also the saved key of
// its purchase) and its price.
struct Level {
  int level = 0;
  std::string sceneName;
  int redDiamonds = 0;
  int blueDiamonds = 0;
};

template <>
struct FieldTraits<Level> : FieldTraitsBase<Level> {
  static const char* Kind() { return "Level"; }
  static std::string Load(const nlohmann::json& j, Level& v, LoadContext& ctx);
  static nlohmann::json Dump(const Level& v);
};

// The paged grid of purchasable levels: an open slot loads its level, a locked one
// shows its price and, when the player can pay, asks to confirm the purchase.
class LevelManager : public Component {
 public:
  TemplateRef slotLv;
  Ref<GameObject> content;
  Ref<GameObject> panelConfirmBuy;
  Ref<Button> nextTab, previewTab, buy;
  Ref<Text> myRedDiamonds, myBlueDiamonds;
  Ref<Text> pageCount;
  int blocks = 10;
  std::vector<Ref<GameObject>> slots;
  std::vector<Level> levels;
  int tab = 1;
  int TotalTabs = 0;
  // The level whose purchase is being confirmed; none while its sceneName is empty.
  Level levelUnlock;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override { ClearSlots(); }

  void ShowMyDiamonds();
  void DrawSlots();
  void ClearSlots();
  void NextTab();
  void PreviewTab();
  void OpenPanelBuy(bool value);
  void ConfirmBuy();
  static bool IsLevelAvaliable(const std::string& levelName);
  static void SetLevelAvaliable(const std::string& levelName);
  void SlotAvaliable(const Level& level);
  void SlotUnavailable(const Level& level);

 private:
  GameObject* MakeSlot(const Level& level);
  void CountTabs();
};

}  // namespace ef
