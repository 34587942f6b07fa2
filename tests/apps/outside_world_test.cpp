/*
 * Plays the features that depend on the web and on video ads, with an HTTP server on the local
 * machine standing in for the web and a simulated outcome for the video. The served texts are set
 * first, then an asset configuration in the runner's folder points the game at them. Three runs
 * share one runner: a long one from the menu into a level, a short one that stays in the menu to
 * read the news, and one that lets the video finish.
 */
#include <gtest/gtest.h>

#include "tests/support/game_runner.hpp"
#include "tests/support/loopback_assets.hpp"
#include "tests/support/loopback_http_server.hpp"

namespace ef::test {
namespace {

// From the menu: news and a newer version from the web, a wardrobe item bought with
// diamonds and worn, then a level where a death is revived by a simulated video.
TEST(OutsideWorldTest, NewsVersionWardrobeAndAReviveFromTheMenu) {
  LoopbackHttpServer server;
  server.Set("/news.txt", {"The frozen caves open this weekend.\n"});
  server.Set("/version.txt", {"9.9.9\n"});
  GameRunner game;
  // Needs the runner's folder and the server's URLs, so both must exist before it. The game is
  // pointed to it through assets.Arg() in each run.
  LoopbackAssets assets(game.dir(), {{"hosts", nlohmann::json::array()},
                                     {"timeoutMs", 3000},
                                     {"maxBytes", 4096},
                                     {"news", server.Url("/news.txt")},
                                     {"version", server.Url("/version.txt")},
                                     {"store", "https://emberfrost.org/download"}});
  const std::string W = "Canvas/Wardrobe/Panel/";
  // The order matters: the hat is bought before it can be worn, the wardrobe is closed before
  // Play, and the fatal jump comes last because the popup it brings offers the revive.
  std::string script =
      "wait 2\nuntil active Canvas/VersionNotice/NewVersion 5\n"
      "click Canvas/NewsButton\nwait 30\n"
      "click Canvas/NewsPanel/Panel/Close\nwait 2\n"
      "click Canvas/WardrobeButton\nwait 2\n"
      "click " +
      W + "Items/bearhat\nwait 2\nclick " + W +
      "Buy\nwait 2\n"
      "click Canvas/Wardrobe/ConfirmBuy/Panel/Diamonds\nwait 2\n"
      "click " +
      W +
      "Items/WearHat\nwait 2\n"
      "click " +
      W +
      "Close\nwait 2\n"
      "click Canvas/Play\nwait 2\nclick Canvas/PopSLM/Panel/Easy\nwait 2\n"
      "click Canvas/PopEasy/Panel/Page1/Lv2/Button\nuntil scene EasyModelv2 5\nwait 20\n"
      "walk 12.2\njump\nhold Right 150\nuntil active CanvasHS 5\nwait 5\nclick CanvasHS/Panel/Yes\n"
      "until active AdOverlay 2\nwait 30\n";
  // Progress 23 opens easy levels up to 3, enough for the level 2 button, and 7 red and 6 blue
  // diamonds cover the hat's price.
  auto r = game.Run(assets.Arg() + " --allow-loopback-http --ad-outcome finished --scene lv0" +
                        " --set saveScenceEasy=23 --set RedDiamonds=7 --set BlueDiamonds=6",
                    script);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(GameRunner::ScriptErrors(r), "[]") << r.output;
  EXPECT_GE(server.Hits("/news.txt"), 1);

  // The first run ends inside a level, where the menu's panels can no longer be read, so this run
  // stops with the news still open.
  auto news = game.Run(assets.Arg() + " --allow-loopback-http --scene lv0",
                       "wait 2\nclick Canvas/NewsButton\nwait 30\n");
  ASSERT_EQ(news.status, 0) << news.output;
  // The line break at the end of the served text is not part of what the panel shows.
  EXPECT_EQ(GameRunner::Field(news, "Canvas/NewsPanel/Panel/News", "Text", "text"),
            "The frozen caves open this weekend.");
  EXPECT_TRUE(GameRunner::Active(news, "Canvas/VersionNotice/NewVersion"));
  EXPECT_EQ(GameRunner::Setting(r, "customFireHat"), "Bear Hat");
  EXPECT_EQ(GameRunner::Setting(r, "Custom_bearhat").get<std::string>().size(), 32u);
  // 7/6 less the hat's 5/5, and the blue diamond the ice hero jumps through on its way.
  EXPECT_EQ(GameRunner::Setting(r, "RedDiamonds"), 2);
  // 6 less 5 for the hat, plus 1 picked up in the level, gives 2.
  EXPECT_EQ(GameRunner::Setting(r, "BlueDiamonds"), 2);
  EXPECT_EQ(r.state["scene"], "EasyModelv2");
  // Only 30 frames pass after the overlay appears, which stops the run in mid-video; the last run
  // waits 330 to see the end.
  EXPECT_TRUE(GameRunner::Exists(r, "AdOverlay")) << "the simulated video is still playing";

  // The video plays on to its end and revives the hero.
  auto after = game.Run(
      assets.Arg() + " --allow-loopback-http --ad-outcome finished --scene EasyModelv2",
      "wait 20\nwalk 12.2\njump\nhold Right 150\nuntil active CanvasHS 5\nwait 5\nclick CanvasHS/Panel/Yes\n"
      "until active AdOverlay 2\nwait 330\n");
  ASSERT_EQ(after.status, 0) << after.output;
  EXPECT_EQ(GameRunner::ScriptErrors(after), "[]");
  // Comparing the whole list also proves that exactly one video was reported.
  EXPECT_EQ(after.state["game"]["adVideoResults"], nlohmann::json::array({"Revive finished"}));
  EXPECT_FALSE(GameRunner::Active(after, "CanvasHS"));
  EXPECT_FALSE(GameRunner::Exists(after, "AdOverlay"));
}

}  // namespace
}  // namespace ef::test
