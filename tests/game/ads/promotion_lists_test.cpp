#include "game/ads/promotion_lists.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/templates.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ads/cross_promotion.hpp"
#include "tests/game/ads/ads_fixture.hpp"
#include "tests/support/picture_bytes.hpp"

namespace ef {
namespace {

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class PromotionListsTest : public test::AdsFixture {
 protected:
  PromotionListsTest() {
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // The items the list made, in the order of its content's children.
  std::vector<itemMoreGame*> Items(PromotionList* list) {
    std::vector<itemMoreGame*> items;
    for (auto* item : list->_rectContent->gameObject()->GetComponentsInChildren<itemMoreGame>(true))
      if (!item->gameObject()->IsDestroyed()) items.push_back(item);
    return items;
  }
  GameObject* canvas;
};

nlohmann::json App(const std::string& icon, const std::string& package, const std::string& url) {
  return {{"icon", icon}, {"name", package}, {"package_name", package}, {"url", url}};
}

// The channel's list in the horizontal strip and on the news panel's three buttons: each
// shown app has its downloaded icon; an app with a bad page, a bad package id, an icon
// that is no picture or an icon from a host not allowed gets no item.
TEST_F(PromotionListsTest, TheStripShowsTheIconsOfTheGoodEntriesOnly) {
  const std::string page = "https://emberfrost.org/apps/";
  server.Set("/a.png", {test::PngBytes(48, 40)});
  server.Set("/b.jpg", {test::JpegBytes(30, 30)});
  server.Set("/not-a-picture", {"<html>moved</html>"});
  nlohmann::json list = {
      App(server.Url("/a.png"), "org.emberfrost.a", page + "a"),
      App(server.Url("/a.png"), "org.emberfrost.elsewhere", "https://evil.example/a"),
      App(server.Url("/not-a-picture"), "org.emberfrost.html", page + "html"),
      App(server.Url("/a.png"), "org.emberfrost.b;rm -rf ~", page + "b"),
      App(server.Url("/b.jpg"), "org.emberfrost.b", page + "b"),
      App("https://evil.example/c.png", "org.emberfrost.c", page + "c"),
  };
  server.Set("/more-apps.json", {list.dump()});

  GameObject* news = InstantiateTemplate("UI/NewsPanel", canvas);
  ASSERT_TRUE(news);
  Frames(4);
  ASSERT_EQ(ConstantSdk::listMoreApp->size(), 4u) << "the bad page and the bad package id are dropped";
  const char* apps[] = {"App1", "App2", "App3"};
  bool iconShown[] = {true, false, true};
  for (int i = 0; i < 3; ++i) {
    Transform* icon = news->transform().Find(std::string("Panel/Promotion/") + apps[i] + "/Icon");
    ASSERT_TRUE(icon) << apps[i];
    EXPECT_EQ(icon->gameObject()->activeSelf(), iconShown[i]) << apps[i];
  }
  auto* firstIcon = news->transform().Find("Panel/Promotion/App1/Icon")->gameObject()->GetComponent<Image>();
  EXPECT_EQ(Textures().NativeSize(firstIcon->sprite), (Vec2{48, 40}));

  GameObject* strip = news->transform().Find("MoreAppsStrip")->gameObject();
  strip->SetActive(true);
  Frames(4);
  auto* control = strip->GetComponent<Type2Control>();
  ASSERT_TRUE(control);
  // Icons arrive in any order; which apps are shown is what counts.
  EXPECT_EQ(Sorted(control->shown), (std::vector<std::string>{"org.emberfrost.a", "org.emberfrost.b"}));
  auto items = Items(control);
  ASSERT_EQ(items.size(), 2u);
  // Four slots of 130 with gaps of 24 and a margin of 50 at each end; slot j counts from the right.
  EXPECT_EQ(control->_rectContent->sizeDelta.x, 4 * 130 + 3 * 24 + 100);
  std::map<std::string, itemMoreGame*> byPackage;
  for (auto* item : items) byPackage[item->urlMore] = item;
  auto* a = byPackage[page + "org.emberfrost.a"];
  auto* b = byPackage[page + "org.emberfrost.b"];
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->gameObject()->GetComponent<RectTransform>()->anchoredPosition.x, 692 - (0 + 65 + 50));
  EXPECT_EQ(b->gameObject()->GetComponent<RectTransform>()->anchoredPosition.x,
            692 - (2 * 24 + 2.5f * 130 + 50));
  EXPECT_EQ(Textures().NativeSize(a->gameObject()->GetComponent<Image>()->sprite), (Vec2{48, 40}));
  EXPECT_EQ(Textures().NativeSize(b->gameObject()->GetComponent<Image>()->sprite), (Vec2{30, 30}));
  EXPECT_EQ(server.Hits("/not-a-picture"), 2) << "fetched for the button and for the strip, shown by neither";

  // A click opens the app's store page; Close closes the strip and the game goes on.
  b->ClickMe();
  EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{page + "org.emberfrost.b"}));
  control->Close();
  EXPECT_FALSE(strip->activeSelf());
  EXPECT_TRUE(news->activeSelf());
  EXPECT_FALSE(Application::QuitRequested());

  // Another strip shows the same apps from the icons already downloaded.
  int fetched = server.Hits("/a.png") + server.Hits("/b.jpg");
  GameObject* again = InstantiateTemplate("UI/MoreAppsStrip", canvas);
  ASSERT_TRUE(again);
  again->SetActive(true);
  Frames(3);
  EXPECT_EQ(Sorted(again->GetComponent<Type2Control>()->shown), Sorted(control->shown));
  EXPECT_EQ(server.Hits("/a.png") + server.Hits("/b.jpg"), fetched);
}

// The vertical list lays out the scene's profiles top to bottom; a profile whose package
// id is not plain is left out and takes no room.
TEST_F(PromotionListsTest, TheListLaysOutTheSceneProfilesAndDropsABadOne) {
  GameObject* panel = InstantiateTemplate("UI/MoreAppsList", canvas);
  ASSERT_TRUE(panel);
  auto* control = panel->GetComponent<Type1Control>();
  ASSERT_TRUE(control);
  control->packages = {"org.emberfrost.frozencaves", "../../etc/passwd", "org.emberfrost.lavarun"};
  control->sprites = {"ui/icon_snowflake", "ui/icon_news", "ui/icon_flame"};
  panel->SetActive(true);
  Frames(2);
  EXPECT_EQ(control->shown,
            (std::vector<std::string>{"org.emberfrost.frozencaves", "org.emberfrost.lavarun"}));
  auto items = Items(control);
  ASSERT_EQ(items.size(), 2u);
  float height = 2 * 110 + 20 + 100;
  EXPECT_EQ(control->_rectContent->sizeDelta.y, height);
  auto* second = items[1]->gameObject()->GetComponent<RectTransform>();
  EXPECT_EQ(second->anchoredPosition, (Vec2{200, 1.5f * 110 + 20 + 50 - height}));
  EXPECT_EQ(second->sizeDelta, (Vec2{300, 110}));
  EXPECT_EQ(items[1]->gameObject()->GetComponent<Image>()->sprite, "ui/icon_flame");
  items[1]->ClickMe();
  EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{"https://emberfrost.org/apps/org.emberfrost.lavarun"}));
  control->Close();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(Application::QuitRequested());
}

}  // namespace
}  // namespace ef
