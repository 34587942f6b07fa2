/*
 * Fills promotion buttons and opens outside pages from them. moreGame shows the first three
 * entries of a shared list, taken from memory if filled, otherwise from the cache and then the
 * web; cached and fetched text both pass through ParseMoreApps. itemMoreGame turns a package id
 * into a store page, and Type3Control picks one of its packages at random for such an item. Web,
 * picture and channel answers may come after a component is gone, so their callbacks hold a Ref
 * and test it before touching the component.
 */
#include "game/ads/cross_promotion.hpp"

#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/web/web_cache.hpp"
#include "engine/web/web_system.hpp"
#include "game/ads/ad_bridge.hpp"
#include "game/ads/image_loader.hpp"
#include "game/ads/outside_config.hpp"

namespace ef {
namespace {

// A missing member and one that is not text both read as empty; the checks on the entry then
// decide whether it stays.
std::string TextMember(const nlohmann::json& j, const char* name) {
  return j.contains(name) && j[name].is_string() ? j[name].get<std::string>() : std::string();
}

void SetLabel(GameObject* button, const std::string& text) {
  if (!button) return;
  if (auto* label = button->GetComponentInChildren<Text>()) label->text = text;
}

}  // namespace

std::vector<MoreApp> ConstantSdk::ParseMoreApps(const std::string& json, const std::string& source) {
  std::vector<MoreApp> apps;
  auto j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_array()) {
    LogError("{}: the more-apps list is not a JSON list", source);
    return apps;
  }
  // The limit counts accepted entries, so dropped ones do not use it up: 40 entries with 10
  // dropped give 30.
  for (size_t i = 0; i < j.size() && apps.size() < 32; ++i) {
    if (!j[i].is_object()) continue;
    MoreApp app{TextMember(j[i], "icon"), TextMember(j[i], "info"),         TextMember(j[i], "id"),
                TextMember(j[i], "name"), TextMember(j[i], "package_name"), TextMember(j[i], "status"),
                TextMember(j[i], "url")};
    if (auto refused = CheckOutsidePage(app.url); !refused.empty()) {
      LogError("{}: entry {} dropped: {}", source, i, refused);
      continue;
    }
    // The package name is optional: an empty one passes, a malformed one drops the entry.
    if (!app.package_name.empty() && !IsPackageId(app.package_name)) {
      LogError("{}: entry {} dropped: \"{}\" is not a package id", source, i, app.package_name);
      continue;
    }
    if (app.name.size() > 64) app.name.resize(64);
    apps.push_back(std::move(app));
  }
  return apps;
}

void moreGame::Start() {
  // A filled list is shown as it is, with no new request.
  if (!ConstantSdk::listMoreApp->empty()) {
    Fill();
    return;
  }
  // The cached list fills the buttons at once; the request below still goes out and replaces it if
  // it brings a usable list.
  if (auto cached = WebCache::Read("more-apps")) {
    ConstantSdk::listMoreApp = ConstantSdk::ParseMoreApps(*cached, "the cached more-apps list");
    Fill();
  }
  WebClient* web = WebSystem::Current();
  if (!web || Outside().moreApps.empty()) return;
  Ref<moreGame> self(this);
  web->Get(OutsideRequest(Outside().moreApps), [self](const WebReply& reply) {
    if (!reply.ok) {
      LogError("{}", reply.error);
      return;
    }
    auto apps = ConstantSdk::ParseMoreApps(reply.body, reply.url);
    // Returns before the cache is written, so a reply without one usable entry cannot replace the
    // last good list.
    if (apps.empty()) return;
    WebCache::Write("more-apps", reply.body);
    ConstantSdk::listMoreApp = std::move(apps);
    // The list and the cache are updated even when the menu is gone; only the refill needs it.
    if (self) self->Fill();
  });
}

void moreGame::Fill() {
  const auto& apps = ConstantSdk::listMoreApp.Value();
  GameObject* buttons[] = {btn_mg1.get(), btn_mg2.get(), btn_mg3.get()};
  for (size_t i = 0; i < 3; ++i) {
    if (!buttons[i]) continue;
    // With two apps, the first two buttons are shown and the third is hidden.
    buttons[i]->SetActive(i < apps.size());
    if (i >= apps.size()) continue;
    SetLabel(buttons[i], apps[i].name);
    FetchIcon(i, buttons[i]);
  }
}

void moreGame::FetchIcon(size_t i, GameObject* button) {
  // A copy, since the callback compares it with whatever the list holds by then.
  const std::string icon = ConstantSdk::listMoreApp->at(i).icon;
  Transform* slot = button->transform().Find("Icon");
  if (icon.empty() || !slot) return;
  Ref<moreGame> self(this);
  Ref<GameObject> shown(slot->gameObject());
  FetchPicture(icon, [self, shown, i, icon](const std::string& key) {
    // The list may have been replaced while the icon was on its way.
    const auto& apps = ConstantSdk::listMoreApp.Value();
    if (!self || !shown || i >= apps.size() || apps[i].icon != icon) return;
    if (auto* picture = shown->GetComponent<Image>()) picture->sprite = key;
    shown->SetActive(true);
    LogDebug("Lay dc data anh");
  });
}

void moreGame::OpenEntry(size_t i) {
  const auto& apps = ConstantSdk::listMoreApp.Value();
  if (i < apps.size()) OnClickMoregame(apps[i].url);
}

void moreGame::OnClickMoregame(const std::string& url) { OpenOutsideUrl(url); }

void itemMoreGame::init(const std::string& package) {
  // Cleared first, so an item refused below does not keep the page of its previous package.
  urlMore.clear();
  if (!IsPackageId(package)) {
    LogError("promotion item: \"{}\" is not a package id; it opens nothing", package);
    return;
  }
  // The id is appended directly to the configured address, and the joined result is checked as a
  // whole.
  std::string page = Outside().storePage + package;
  if (auto refused = CheckOutsidePage(page); !refused.empty()) {
    LogError("promotion item: {}; it opens nothing", refused);
    return;
  }
  urlMore = std::move(page);
}

// A size or position of zero leaves the current one alone. One nonzero part is enough to apply
// both: position {0, 40} also sets x to 0.
void itemMoreGame::Place(const std::string& picture, Vec2 size, Vec2 position, GameObject* parent) {
  if (auto* image = gameObject()->GetComponentInChildren<Image>(true)) image->sprite = picture;
  if (parent) gameObject()->transform().SetParent(&parent->transform(), false);
  auto* rect = gameObject()->GetComponent<RectTransform>();
  if (!rect) return;
  if (size.x != 0 || size.y != 0) rect->sizeDelta = size;
  if (position.x != 0 || position.y != 0) {
    // Anchored at the parent's pivot, the anchored position is the local position.
    auto* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    rect->anchorMin = rect->anchorMax = parentRect ? parentRect->pivot : Vec2{0.5f, 0.5f};
    rect->anchoredPosition = position;
  }
}

void itemMoreGame::ClickMe() {
  if (!urlMore.empty()) OpenOutsideUrl(urlMore);
}

void Type3Control::Start() {
  if (packages.empty()) return;
  static std::mt19937 random{std::random_device{}()};
  // Both bounds are inclusive, so three packages give 0, 1 or 2. The empty list has returned
  // above, as its upper bound would be -1.
  a = std::uniform_int_distribution<int>(0, static_cast<int>(packages.size()) - 1)(random);
  if (!item) return;
  if (auto* shown = item->GetComponent<itemMoreGame>()) shown->init(packages[a]);
  // Packages and sprites are matched by index; when there are fewer sprites, the item keeps its
  // own picture.
  if (auto* picture = item->GetComponent<Image>(); picture && static_cast<size_t>(a) < sprites.size())
    picture->sprite = sprites[a];
}

void Type3Control::ClickMe() {
  if (auto* shown = item ? item->GetComponent<itemMoreGame>() : nullptr) shown->ClickMe();
}

void Type3Control::Close() { gameObject()->SetActive(false); }

void link::Facebook() {
  LogDebug("is this working?");
  OpenOutsideUrl(Outside().facebook);
}

void link::instagram() {
  LogDebug("is this working?");
  OpenOutsideUrl(Outside().instagram);
}

void ADiconshow::Start() {
  Ref<ADiconshow> self(this);
  AdBridge::ChannelInformation([self](const ChannelInfo& info) {
    if (!self) return;
    // The answer is applied to every icon found, not just the one that asked.
    for (auto* icon : FindObjectsOfType<ADiconshow>(true)) icon->gameObject()->SetActive(info.showAdIcon);
  });
}

// Start takes a filled list as loaded, so emptying it makes the next run read the cache or the web
// again.
EF_STATIC_RESET(ConstantSdk) { ConstantSdk::listMoreApp->clear(); }

EF_COMPONENT(moreGame) {
  t.Field("btn_mg1", &moreGame::btn_mg1)
      .Field("btn_mg2", &moreGame::btn_mg2)
      .Field("btn_mg3", &moreGame::btn_mg3)
      .Op("OnClickMoregame", &moreGame::OnClickMoregame)
      .Op("Open1", &moreGame::Open1)
      .Op("Open2", &moreGame::Open2)
      .Op("Open3", &moreGame::Open3);
}

EF_COMPONENT(itemMoreGame) {
  t.Field("urlMore", &itemMoreGame::urlMore)
      .Op("init", &itemMoreGame::init)
      .Op("ClickMe", &itemMoreGame::ClickMe);
}

EF_COMPONENT(Type3Control) {
  t.Field("packages", &Type3Control::packages)
      .Field("sprites", &Type3Control::sprites)
      .Field("item", &Type3Control::item)
      .Field("a", &Type3Control::a)
      .Op("ClickMe", &Type3Control::ClickMe)
      .Op("Close", &Type3Control::Close);
}

EF_COMPONENT(link) { t.Op("Facebook", &link::Facebook).Op("instagram", &link::instagram); }

EF_COMPONENT(ADiconshow) {}

}  // namespace ef
