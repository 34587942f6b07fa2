/*
 * Fills scroll views with app items, in a column for Type1Control and in a row for Type2Control.
 * Both set the content's size first and then add items through AddItem, which destroys an item
 * that has no page to open. The profiles come from the scene, but Type2Control prefers the
 * more-apps list when that has entries and then adds each item as its icon arrives. The icon keys
 * stay in the shared ObjLoadProfile, so a later row can be built without downloading.
 */
#include "game/ads/promotion_lists.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/render/graphics.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ads/cross_promotion.hpp"
#include "game/ads/image_loader.hpp"
#include "game/ads/outside_config.hpp"

namespace ef {
namespace {

// The extent of n items of `item` with `gap` between them and a margin of 50 at each end.
float Extent(size_t n, float item, float gap) {
  // Three items of 200 with a gap of 20 take 600 + 40 + 100 = 740. Zero is handled apart because n
  // - 1 would wrap around in size_t.
  return n == 0 ? 0 : static_cast<float>(n) * item + static_cast<float>(n - 1) * gap + 100;
}

// A downloaded picture is dropped from the texture cache after a while of disuse.
bool PictureKept(const std::string& sprite) {
  Graphics* screen = Graphics::Current();
  return screen && screen->Textures().Has(sprite);
}

}  // namespace

void PromotionList::Close() { gameObject()->SetActive(false); }

std::vector<PromotionProfile> PromotionList::SceneProfiles() const {
  std::vector<PromotionProfile> profiles;
  for (size_t i = 0; i < packages.size(); ++i) {
    if (!IsPackageId(packages[i])) {
      LogError("{}: profile {} dropped: \"{}\" is not a package id", gameObject()->Path(), i, packages[i]);
      continue;
    }
    // The picture is looked up by the index in `packages`, not by the place in the result, so a
    // dropped profile does not shift the pictures of those after it.
    profiles.push_back({packages[i], i < sprites.size() ? sprites[i] : std::string()});
  }
  return profiles;
}

Vec2 PromotionList::ViewSize() const {
  if (!_rect) return {};
  const UiRect& laid = _rect->rect();
  // While the laid-out rectangle has no area, sizeDelta stands in for it.
  return laid.w > 0 && laid.h > 0 ? Vec2{laid.w, laid.h} : _rect->sizeDelta;
}

void PromotionList::SizeView() {
  // One non-zero axis is enough to replace both, so (0, 300) also sets the width to 0; (0, 0)
  // keeps the size from the scene.
  if (_rect && (SizeScrollView.x != 0 || SizeScrollView.y != 0)) _rect->sizeDelta = SizeScrollView;
}

bool PromotionList::AddItem(const PromotionProfile& profile, Vec2 position) {
  if (!_rectContent) return false;
  GameObject* made = ObjMore.Instantiate(_rectContent->gameObject());
  if (!made) return false;
  auto* item = made->GetComponent<itemMoreGame>();
  if (item) item->init(profile.package);
  // init reports a refused package only through an empty urlMore, so the object has to be made
  // before it can be judged. `shown` therefore lists just the items that stayed.
  if (!item || item->urlMore.empty()) {
    LogError("{}: no item for \"{}\"", gameObject()->Path(), profile.package);
    Engine::Instance().Destroy(made);
    return false;
  }
  item->Place(profile.sprite, sizeObj, position, _rectContent->gameObject());
  shown.push_back(profile.package);
  return true;
}

void Type1Control::Start() {
  SizeView();
  if (!_rectContent) return;
  auto profiles = SceneProfiles();
  float height = Extent(profiles.size(), sizeObj.y, distanceObj.y);
  _rectContent->sizeDelta.y = height;
  float width = ViewSize().x;
  for (size_t i = 0; i < profiles.size(); ++i) {
    float f = static_cast<float>(i);
    // Two items of 100 with a gap of 20 give a height of 320 and y positions of -220 and -100: the
    // last profile lies nearest the content's pivot.
    AddItem(profiles[i], {width * 0.5f, (f + 0.5f) * sizeObj.y + f * distanceObj.y + 50 - height});
  }
}

// Slots run from the far end of the row towards x = 0. With three items of 200 and a gap of 20 the
// width is 740, and slots 0, 1 and 2 are centred at 590, 370 and 150.
Vec2 Type2Control::SlotPosition(size_t j, float contentWidth) const {
  float f = static_cast<float>(j);
  return {contentWidth - (f * distanceObj.x + (f + 0.5f) * sizeObj.x + 50), -0.5f * ViewSize().y};
}

void Type2Control::Start() {
  SizeView();
  if (!_rectContent) return;
  if (!ConstantSdk::listMoreApp->empty()) {
    FromMoreApps();
    return;
  }
  auto profiles = SceneProfiles();
  float width = Extent(profiles.size(), sizeObj.x, distanceObj.x);
  _rectContent->sizeDelta.x = width;
  for (size_t j = 0; j < profiles.size(); ++j) AddItem(profiles[j], SlotPosition(j, width));
}

void Type2Control::FromMoreApps() {
  const auto& apps = ConstantSdk::listMoreApp.Value();
  // The width covers the whole list from the start, so icons may arrive in any order and a refused
  // one leaves a gap instead of moving its neighbours.
  float width = Extent(apps.size(), sizeObj.x, distanceObj.x);
  _rectContent->sizeDelta.x = width;
  auto& slots = ObjLoadProfile.Value();
  // The slots of this list are reused while their pictures are still kept; a slot left
  // empty is an icon that was refused, and stays without an item.
  bool ready = slots.size() == apps.size() &&
               std::any_of(slots.begin(), slots.end(), [](const auto& p) { return !p.sprite.empty(); }) &&
               std::all_of(slots.begin(), slots.end(),
                           [](const auto& p) { return p.sprite.empty() || PictureKept(p.sprite); });
  // At least one picture is required for reuse; a list whose icons all failed is therefore
  // downloaded again.
  if (ready) {
    for (size_t j = 0; j < slots.size(); ++j)
      if (!slots[j].sprite.empty()) AddItem(slots[j], SlotPosition(j, width));
    return;
  }
  // The slots get their full number before any request goes out, because a reply writes only to an
  // index that exists.
  slots.assign(apps.size(), {});
  Ref<Type2Control> self(this);
  for (size_t j = 0; j < apps.size(); ++j) {
    LogDebug("{}", apps[j].icon);
    PromotionProfile profile{apps[j].package_name, {}};
    // Index, width and profile are captured by value, since the list and the component may have
    // changed when the reply comes; `mutable` lets the callback fill in its own copy of the
    // profile.
    FetchPicture(apps[j].icon, [self, j, width, profile](const std::string& key) mutable {
      profile.sprite = key;
      auto& kept = ObjLoadProfile.Value();
      // The slots may have been cleared or resized since the request, hence the bound. The key is
      // stored even when this row is gone, so the next one can use it.
      if (j < kept.size()) kept[j] = profile;
      if (self) self->AddItem(profile, self->SlotPosition(j, width));
    });
  }
}

// With no slots left, the next row built from a non-empty list downloads its icons anew.
EF_STATIC_RESET(Type2Control) { Type2Control::ObjLoadProfile->clear(); }

EF_COMPONENT(PromotionList) {
  t.Field("SizeScrollView", &PromotionList::SizeScrollView)
      .Field("_rect", &PromotionList::_rect)
      .Field("_rectContent", &PromotionList::_rectContent)
      .Field("sizeObj", &PromotionList::sizeObj)
      .Field("distanceObj", &PromotionList::distanceObj)
      .Field("packages", &PromotionList::packages)
      .Field("sprites", &PromotionList::sprites)
      .Field("ObjMore", &PromotionList::ObjMore)
      .Field("shown", &PromotionList::shown)
      .Op("Close", &PromotionList::Close);
}

EF_COMPONENT(Type1Control) { t.Base<PromotionList>(); }

EF_COMPONENT(Type2Control) { t.Base<PromotionList>(); }

}  // namespace ef
