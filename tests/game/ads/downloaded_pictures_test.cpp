/*
 * Checks which downloaded files a logo image accepts, from the server's reply through ImageLoader
 * to the texture cache. Logo() builds the object and returns its Image; the frames run afterwards
 * do the fetching, so the server route has to be set before them. An accepted picture replaces the
 * sprite with its download key and turns the tint white, while a refused one leaves both the
 * placeholder sprite and the red loading tint.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ads/image_loader.hpp"
#include "tests/game/ads/ads_fixture.hpp"
#include "tests/support/picture_bytes.hpp"

namespace ef {
namespace {

class DownloadedPicturesTest : public test::AdsFixture {
 protected:
  // A logo image with its loader, fetching `path` from the test's server.
  Image* Logo(const std::string& path) {
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = engine.CreateObject("Logo", canvas);
    go->AddComponent<RectTransform>()->sizeDelta = {80, 80};
    auto* image = go->AddComponent<Image>();
    image->sprite = "ui/title_emblem";
    auto* loader = go->AddComponent<ImageLoader>();
    // An empty path is passed on as an empty url, not as the server's bare address, because that
    // is what makes the loader fall back to the configured logo.
    loader->url = path.empty() ? "" : server.Url(path);
    loader->thisRenderer = image;
    return image;
  }
};

// The logo shows what arrives only when it is a picture within the limits; anything
// else leaves the placeholder in its loading tint.
TEST_F(DownloadedPicturesTest, TheLogoShowsOnlyAPictureWithinTheLimits) {
  // The two oversized pictures each break a single limit: this one is small in pixels but over
  // 4096 bytes, the next is one pixel too wide but within the byte cap. The assertions stop the
  // test if the encoders ever produce other sizes.
  std::string tooManyBytes = test::JpegBytes(256, 256);
  ASSERT_GT(tooManyBytes.size(), kPictureBytes);
  std::string tooWide = test::PngBytes(4097, 2);
  ASSERT_LE(tooWide.size(), kPictureBytes);
  struct Case {
    const char* name;
    test::LoopbackHttpServer::Route reply;
    // The 60000x60000 row is why the size in the header must be checked before decoding: 3.6
    // billion pixels would need about 14.4 GB at four bytes each.
    int width, height;  // 0: refused
  } cases[] = {
      {"a PNG logo", {test::PngBytes(37, 23)}, 37, 23},
      {"a JPEG logo", {test::JpegBytes(40, 16)}, 40, 16},
      {"an error page instead of a picture", {"<html>gateway timeout</html>"}, 0, 0},
      {"a picture over the byte cap", {tooManyBytes}, 0, 0},
      {"a picture wider than 4096 pixels", {tooWide}, 0, 0},
      {"a small file claiming 60000x60000 pixels", {test::PngClaiming(60000, 60000)}, 0, 0},
      {"a server error", {"", 500}, 0, 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A fresh path for each row keeps the hit counts apart and stops a picture downloaded for one
    // row from being found under the key of the next.
    std::string path = "/logo" + std::to_string(n++);
    server.Set(path, c.reply);
    Image* logo = Logo(path);
    Frames(3);
    // Holds for refused replies too: a bad picture is not asked for again in the following frames.
    EXPECT_EQ(server.Hits(path), 1) << c.name;
    if (c.width == 0) {
      EXPECT_EQ(logo->sprite, "ui/title_emblem") << c.name;
      EXPECT_EQ(logo->color, (Color{1, 0, 0, 1})) << c.name << ": still tinted as loading";
      continue;
    }
    EXPECT_EQ(logo->sprite, TextureCache::DownloadedKey(server.Url(path))) << c.name;
    EXPECT_EQ(Textures().NativeSize(logo->sprite), (Vec2(c.width, c.height))) << c.name;
    EXPECT_EQ(logo->color, (Color{1, 1, 1, 1})) << c.name;
  }
}

// Without an address of its own the loader fetches the configured logo.
TEST_F(DownloadedPicturesTest, TheConfiguredLogoIsFetchedAndDrawn) {
  server.Set("/logo.png", {test::PngBytes(64, 32)});
  Image* logo = Logo("");
  // The test above needs no drawing, since it looks only at sizes and sprite names. Here the
  // picture has to go all the way to a texture the renderer uses.
  renderer->SetDrawing(true);
  Frames(3);
  EXPECT_EQ(server.Hits("/logo.png"), 1);
  EXPECT_EQ(Textures().NativeSize(logo->sprite), (Vec2{64, 32}));
  EXPECT_EQ(Textures().Get(logo->sprite).width, 64) << "the picture reaches the screen";
}

}  // namespace
}  // namespace ef
