#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/wardrobe/wardrobe_catalogue.hpp"

namespace ef {

class Button;
class GameObject;
class Image;
class Text;

// The wardrobe screen: pick a hero, preview any item on it, buy what is not owned yet
// (a rewarded video or diamonds), and put owned items on or take them off. Check marks
// show what the chosen hero wears.
class CanvasCustomCharacter : public Component {
 public:
  // One preview per hero, named "Fire" and "Water"; only the chosen one is shown.
  std::vector<Ref<GameObject>> customCharacter;
  Ref<Text> textCharacterName;
  std::vector<Ref<GameObject>> hats, glasses, shoes;
  std::vector<Ref<GameObject>> checks;
  Ref<Button> buttonBuyCustom;
  Ref<Button> buttonSetHatCustom, buttonRemoveHatCustom;
  Ref<Button> buttonSetGlassesCustom, buttonRemoveGlassesCustom;
  Ref<Button> buttonSetShoesCustom, buttonRemoveShoesCustom;
  Ref<GameObject> panelConfirmBuy;
  Ref<Text> textProductName, textPrice, textWallet;
  Ref<Image> productImage;
  std::string currentProfuctName;
  std::string currentProductSprite;
  std::string characterName = "Fire";
  int num = 0;
  int btnNum = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void SelectCharacter(const std::string& name);
  void SetCustomHat(const std::string& name) { SetCustom(WardrobeCategory::Hat, name); }
  void SetCustomGlasses(const std::string& name) { SetCustom(WardrobeCategory::Glasses, name); }
  void SetCustomShoes(const std::string& name) { SetCustom(WardrobeCategory::Shoes, name); }
  // Previews an item of any category by its name.
  void Preview(const std::string& name);
  void BuyConfirm();
  void BuyWithDiamonds();
  void CloseBuy();
  void ButtonClick();
  void Checks();
  bool IsCustomIsPurchsed(const std::string& name);
  void ClearHat() { HideAll(hats); }
  void ClearGlasses() { HideAll(glasses); }
  void ClearShoes() { HideAll(shoes); }
  void ClearCustoms();
  // The purchase completion: shows the bought item again, so wearing it is one press.
  void Purchased(const std::string& item);

 private:
  struct CategoryParts {
    std::vector<Ref<GameObject>>* previews;
    Ref<Button>* set;
    Ref<Button>* remove;
  };
  CategoryParts Parts(WardrobeCategory category);
  void SetCustom(WardrobeCategory category, const std::string& name);
  void ShowWallet();
  static void HideAll(std::vector<Ref<GameObject>>& objects);
};

}  // namespace ef
