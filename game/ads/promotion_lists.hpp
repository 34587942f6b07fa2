#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/core/template_ref.hpp"

namespace ef {

class GameObject;
class RectTransform;

// One app of a promotion list: its store package id and its picture (an art path, or
// the key of a downloaded picture).
struct PromotionProfile {
  std::string package, sprite;
};

// A scrolling promotion panel: items made from ObjMore inside the content of a scroll
// view, one per app. An app whose package id or store page fails the checks gets no item.
class PromotionList : public Component {
 public:
  Vec2 SizeScrollView;  // (0, 0) keeps the scene's size
  Ref<RectTransform> _rect, _rectContent;
  Vec2 sizeObj, distanceObj;          // item size and gap
  std::vector<std::string> packages;  // the scene's profiles: store package ids
  std::vector<std::string> sprites;   // and their pictures, one per package
  TemplateRef ObjMore;
  std::vector<std::string> shown;  // the package ids that have an item, in the order made

  void Start() override = 0;
  // Closes the panel; the game goes on.
  void Close();

 protected:
  // The scene's profiles that pass the checks.
  std::vector<PromotionProfile> SceneProfiles() const;
  Vec2 ViewSize() const;
  void SizeView();
  // Makes the item of `profile` at `position` in the content; false when it was refused.
  bool AddItem(const PromotionProfile& profile, Vec2 position);
};

// The vertical list of every profile of the scene.
class Type1Control : public PromotionList {
 public:
  void Start() override;
};

// The horizontal list of the channel's more-apps list, each app with its downloaded
// icon, or of the scene's profiles when there is no list.
class Type2Control : public PromotionList {
 public:
  // The profiles made from the more-apps list, one slot per entry, kept for the process
  // so the icons are downloaded once.
  static inline PerEngine<std::vector<PromotionProfile>> ObjLoadProfile;

  void Start() override;

 private:
  Vec2 SlotPosition(size_t j, float contentWidth) const;
  void FromMoreApps();
};

}  // namespace ef
