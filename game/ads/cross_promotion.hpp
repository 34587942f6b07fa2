#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

class GameObject;
class Text;

// One app of the channel's more-apps list. Only entries whose page is an https page
// on a configured host and whose package id is plain are kept.
struct MoreApp {
  std::string icon, info, id, name, package_name, status, url;
};

class ConstantSdk {
 public:
  static inline PerEngine<std::vector<MoreApp>> listMoreApp;
  // Reads a downloaded more-apps list; entries that fail the checks are dropped and logged.
  static std::vector<MoreApp> ParseMoreApps(const std::string& json, const std::string& source);
};

// Three buttons that show the first three apps of the more-apps list, each with its
// downloaded icon (in the button's child "Icon"), and open their pages. Without a list
// from the channel it downloads the configured one (the cache first).
class moreGame : public Component {
 public:
  Ref<GameObject> btn_mg1, btn_mg2, btn_mg3;

  void Start() override;
  void Fill();
  void OnClickMoregame(const std::string& url);
  void Open1() { OpenEntry(0); }
  void Open2() { OpenEntry(1); }
  void Open3() { OpenEntry(2); }

 private:
  void OpenEntry(size_t i);
  void FetchIcon(size_t i, GameObject* button);
};

// One shown app of a promotion list: opens the store page of its package.
class itemMoreGame : public Component {
 public:
  std::string urlMore;

  // Sets up the item for a package id. A package id that is not plain, or whose store
  // page fails the address check, leaves urlMore empty: the item opens nothing.
  void init(const std::string& package);
  // Shows `picture` in the item's image; takes `size` and goes to `position` (local, from
  // the parent's pivot) unless they are (0, 0); becomes a child of `parent`.
  void Place(const std::string& picture, Vec2 size, Vec2 position, GameObject* parent);
  void ClickMe();
};

// The promotion panel that shows one randomly chosen app of its profiles.
class Type3Control : public Component {
 public:
  std::vector<std::string> packages;  // store package ids of the profiles
  std::vector<std::string> sprites;   // their pictures, one per package
  Ref<GameObject> item;               // the shown item (an itemMoreGame with an Image)
  int a = -1;                         // the chosen profile

  void Start() override;
  void ClickMe();
  // Closes the panel; the game goes on.
  void Close();
};

// The maker's social pages.
class link : public Component {
 public:
  void Facebook();
  void instagram();
};

// Marks an icon-ad object: shown only when the channel's record allows icon ads.
class ADiconshow : public Component {
 public:
  void Start() override;
};

}  // namespace ef
