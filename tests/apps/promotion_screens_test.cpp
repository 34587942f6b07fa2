/*
 * Checks that pictures fetched over HTTP end up on screen, by counting pixels of their colours in
 * screenshots. A local server hands out single-colour images and a list of apps, and the game is
 * started once per panel, each run saving its own picture. The pixel counts come after all those
 * runs, because they read the saved files. A last run without a screenshot looks at the strip's
 * state to see which apps got an item.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/game_runner.hpp"
#include "tests/support/loopback_assets.hpp"
#include "tests/support/loopback_http_server.hpp"
#include "tests/support/picture_bytes.hpp"

namespace ef::test {
namespace {

// Written as red, green, blue. Any two of them differ by far more than the matching distance in at
// least one channel, so no pixel can count for two pictures.
constexpr long kLogo = 0xE020C0, kIconA = 0x20E040, kIconB = 0xF0C010;

// How many pixels of a screenshot are within a small distance of a colour.
long CountColour(const std::filesystem::path& file, long rgb) {
  // A picture that cannot be loaded gives -1, which fails every "greater than" check made on the
  // count.
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return -1;
  // Converting to one fixed 32-bit layout lets the loop read each pixel as a single number with
  // red at bit 16, green at 8 and blue at 0, whatever format the file had.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  long n = 0;
  auto near = [](Uint32 a, Uint32 b, int shift) {
    // The casts to int keep a negative difference from wrapping round. For red 0xE0, a value of
    // 0xD5 is 11 away and matches, while 0xD4 is 12 away and does not.
    return std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) < 12;
  };
  for (int y = 0; y < shot->h; ++y)
    for (int x = 0; x < shot->w; ++x) {
      // The pitch is a row's length in bytes and may include padding, so it is divided by 4 to
      // step in pixels; using the width could drift on later rows.
      Uint32 p = static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x];
      auto c = static_cast<Uint32>(rgb);
      n += near(p, c, 16) && near(p, c, 8) && near(p, c, 0);
    }
  SDL_FreeSurface(shot);
  return n;
}

// The news panel opened from the menu with the logo, and the two promotion panels over
// it, drawn headless; the screenshots stay in the build folder to be looked at.
TEST(PromotionScreensTest, TheLogoAndTheIconsFromTheWebAreOnScreen) {
  LoopbackHttpServer server;
  server.Set("/logo.png", {SolidPng(96, 96, kLogo)});
  server.Set("/a.png", {SolidPng(64, 64, kIconA)});
  server.Set("/b.png", {SolidPng(64, 48, kIconB)});
  // Answers with a web page where a picture is expected, so this app has no usable icon. It sits
  // between the two good ones to show that a failure does not hold up the next app.
  server.Set("/broken.png", {"<html>not here</html>"});
  const std::string page = "https://emberfrost.org/apps/";
  nlohmann::json apps = nlohmann::json::array();
  for (auto [icon, package] :
       {std::pair{"/a.png", "org.emberfrost.a"}, std::pair{"/broken.png", "org.emberfrost.x"},
        std::pair{"/b.png", "org.emberfrost.b"}})
    apps.push_back(
        {{"icon", server.Url(icon)}, {"name", package}, {"package_name", package}, {"url", page + package}});
  server.Set("/more-apps.json", {apps.dump()});
  GameRunner game;
  LoopbackAssets assets(game.dir(), {{"hosts", {"emberfrost.org"}},
                                     {"timeoutMs", 3000},
                                     {"logo", server.Url("/logo.png")},
                                     {"moreApps", server.Url("/more-apps.json")},
                                     {"storePage", page}});
  auto shots = std::filesystem::path(EF_BUILD_DIR) / "screenshots";
  std::filesystem::create_directories(shots);
  struct Case {
    const char* name;
    const char* button;
    std::string file;
  } cases[] = {{"the news panel", "", (shots / "news-panel.png").string()},
               {"the vertical list", "AllGames", (shots / "promotion-list.png").string()},
               {"the horizontal strip", "MoreGames", (shots / "promotion-strip.png").string()}};
  for (const auto& c : cases) {
    // An empty button name adds no click, which leaves the news panel itself on screen for the
    // first picture.
    std::string open =
        *c.button ? std::string("click Canvas/NewsPanel/Panel/") + c.button + "\nwait 20\n" : "";
    auto r = game.Run(assets.Arg() + " --allow-loopback-http --scene lv0 --screenshot " + c.file,
                      "wait 2\nclick Canvas/NewsButton\nwait 20\n" + open);
    // Stops the test on a failed run, so the counts below do not read a screenshot left in the
    // folder by an earlier run.
    ASSERT_EQ(r.status, 0) << c.name << r.output;
    EXPECT_EQ(GameRunner::ScriptErrors(r), "[]") << c.name;
    EXPECT_EQ(GameRunner::Field(r, "Canvas/NewsPanel/Panel/Logo", "Image", "sprite"),
              "web:" + server.Url("/logo.png"))
        << c.name;
  }
  // The limits are lower bounds, not exact sizes, since the panels scale the pictures: the 96 by
  // 96 logo only has to cover more than 3600 pixels.
  EXPECT_GT(CountColour(cases[0].file, kLogo), 60 * 60) << "the logo is drawn";
  EXPECT_GT(CountColour(cases[0].file, kIconA), 30 * 30) << "on the first app's button";
  EXPECT_GT(CountColour(cases[0].file, kIconB), 30 * 20) << "on the third app's button";
  EXPECT_GT(CountColour(cases[2].file, kIconA), 100 * 100) << "in the strip";
  // The second icon is 64 by 48, so at 100 wide it would be 75 high, or 7500 pixels, a little over
  // the 7000 asked for.
  EXPECT_GT(CountColour(cases[2].file, kIconB), 100 * 70) << "in the strip";
  auto strip =
      game.Run(assets.Arg() + " --allow-loopback-http --scene lv0",
               "wait 2\nclick Canvas/NewsButton\nwait 20\nclick Canvas/NewsPanel/Panel/MoreGames\nwait 20\n");
  // Items are made as their icons arrive, in either order; each takes its own slot.
  auto shown = GameRunner::Field(strip, "Canvas/NewsPanel/MoreAppsStrip", "Type2Control", "shown")
                   .get<std::vector<std::string>>();
  std::sort(shown.begin(), shown.end());
  // The app with the broken icon is missing from the list, as no item is made for it.
  EXPECT_EQ(shown, (std::vector<std::string>{"org.emberfrost.a", "org.emberfrost.b"}));
}

}  // namespace
}  // namespace ef::test
