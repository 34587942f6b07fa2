/*
 * Checks the way a downloaded picture takes from raw bytes to the texture cache. The type and size
 * are read from the header first, then the limits are applied, and only then are the pixels
 * decoded; a refusal gives an error text instead of a picture. The last test follows accepted
 * pictures into the cache, where the address decides the key.
 */
#include "engine/render/picture_decoder.hpp"

#include <gtest/gtest.h>

#include "engine/render/graphics.hpp"
#include "engine/resources/assets.hpp"
#include "tests/support/picture_bytes.hpp"

namespace ef {
namespace {

constexpr const char* kAddress = "https://news.emberfrost.org/logo.png";

// A JPEG frame header for a 257×257 picture (no zero byte in it, so the whole text
// reaches an SVG parser) followed by an SVG document of that size: a loader that goes by
// what the bytes look like would rasterize the SVG and the sizes would agree.
std::string JpegHoldingSvg() {
  std::string frame = "\xFF\xD8\xFF\xC0\x01\x11\x08\x01\x01\x01\x01\x03";
  // The segment length 0x111 counts its own two bytes but not the marker before it. With the 4
  // bytes of the two markers the segment therefore ends at 4 + 273 = 277, and the SVG starts right
  // there.
  frame.resize(4 + 0x111, '\x01');
  return frame +
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="257" height="257"><rect width="257" height="257"/></svg>)";
}

TEST(PictureDecoderTest, OnlyPngAndJpegWithinTheLimitsAreDecoded) {
  // The limits are the largest number of bytes, then the longest side in pixels. The PNG cut at 40
  // bytes keeps its whole header, which ends at byte 33, so it passes as a PNG and fails only in
  // decoding. The JPEG cut at 10 bytes ends before its size, so it is not even recognised.
  struct Case {
    const char* name;
    std::string bytes;
    PictureLimits limits;
    int width, height;  // 0: refused
    // A piece of text the error must contain; left empty where decoding succeeds. For sizes over
    // the cap it is the claimed size, which shows that the header was read.
    std::string errorHas;
  } cases[] = {
      {"a PNG", test::PngBytes(37, 23), {}, 37, 23, ""},
      {"a JPEG", test::JpegBytes(40, 16), {}, 40, 16, ""},
      {"a PNG at the side cap", test::PngBytes(64, 8), {1 << 20, 64}, 64, 8, ""},
      {"an error page", "<html><body>502 Bad Gateway</body></html>", {}, 0, 0, "not a PNG or JPEG"},
      {"nothing", "", {}, 0, 0, "not a PNG or JPEG"},
      {"an SVG, which only the game's own art may be",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)",
       {},
       0,
       0,
       "not a PNG or JPEG"},
      {"a JPEG start holding an SVG", JpegHoldingSvg(), {}, 0, 0, "cannot be decoded"},
      {"a PNG cut after its header", test::PngBytes(30, 30).substr(0, 40), {}, 0, 0, "cannot be decoded"},
      {"a PNG one pixel wider than the cap", test::PngBytes(65, 8), {1 << 20, 64}, 0, 0, "65x8"},
      {"a small file claiming a huge picture", test::PngClaiming(60000, 60000), {}, 0, 0, "60000x60000"},
      {"a file claiming no pixels", test::PngClaiming(0, 10), {}, 0, 0, "0x10"},
      {"a PNG over the byte cap", test::PngBytes(37, 23), {100, 4096}, 0, 0, "more than the 100 allowed"},
      {"a JPEG with its size bytes cut",
       test::JpegBytes(40, 16).substr(0, 10),
       {},
       0,
       0,
       "not a PNG or JPEG"},
  };
  for (const auto& c : cases) {
    std::string error;
    SurfacePtr picture = DecodePicture(c.bytes, kAddress, c.limits, error);
    if (c.width == 0) {
      EXPECT_FALSE(picture) << c.name;
      EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
      // Each refusal must also name the address, so that a log entry tells which download failed.
      EXPECT_NE(error.find(kAddress), std::string::npos) << c.name << ": " << error;
      continue;
    }
    ASSERT_TRUE(picture) << c.name << ": " << error;
    EXPECT_EQ(picture->w, c.width) << c.name;
    EXPECT_EQ(picture->h, c.height) << c.name;
    // PNG and JPEG sources both end up in this one pixel format.
    EXPECT_EQ(picture->format->format, SDL_PIXELFORMAT_ARGB8888) << c.name;
  }
}

TEST(PictureDecoderTest, TheHeaderSizeIsReadBeforeAnyDecoding) {
  EXPECT_EQ(ReadPictureHeader(test::PngBytes(5, 9)).width, 5);
  EXPECT_EQ(ReadPictureHeader(test::PngBytes(5, 9)).height, 9);
  auto jpeg = ReadPictureHeader(test::JpegBytes(33, 12));
  EXPECT_EQ(jpeg.kind, PictureKind::Jpeg);
  EXPECT_EQ(jpeg.width, 33);
  EXPECT_EQ(jpeg.height, 12);
  EXPECT_EQ(ReadPictureHeader("\xFF\xD8\xFF\xE0\x00\x01").kind, PictureKind::None)
      << "a segment length under 2";
  // The scan begins with no frame header before it, so there is no size to report.
  EXPECT_EQ(ReadPictureHeader(std::string("\xFF\xD8\xFF\xDA\x00\x08", 6)).kind, PictureKind::None);
}

// A downloaded picture is kept under a key of its own: it never stands in for the
// game's art, a fresh download of the same address replaces it, and the number kept is bounded.
TEST(PictureDecoderTest, DownloadsLiveInTheTextureCacheApartFromTheArt) {
  // Set before any texture is asked for, because the test compares a download with the art picture
  // ui/panel.
  SetAssetRoot(EF_TEST_ASSETS);
  std::string error;
  auto screen = Graphics::OpenOffscreen(64, 64, error);
  ASSERT_TRUE(screen) << error;
  TextureCache& textures = screen->Textures();
  std::string key =
      textures.AddDownloaded("https://news.emberfrost.org/ui/panel", test::PngBytes(37, 23), {});
  ASSERT_FALSE(key.empty());
  // The address ends in the name of an art picture on purpose; using that part alone as the key
  // would mix up the two.
  EXPECT_NE(key, "ui/panel");
  EXPECT_EQ(textures.NativeSize(key), (Vec2{37, 23}));
  EXPECT_EQ(textures.Get(key).width, 37);
  EXPECT_NE(textures.NativeSize("ui/panel"), (Vec2{37, 23})) << "the art keeps its own picture";

  // The same address gives the same key, so whoever holds the key sees the new picture without
  // being told.
  EXPECT_EQ(textures.AddDownloaded("https://news.emberfrost.org/ui/panel", test::PngBytes(12, 10), {}), key);
  EXPECT_EQ(textures.NativeSize(key), (Vec2{12, 10}));
  EXPECT_EQ(textures.Get(key).width, 12) << "the old texture went with the old picture";

  // A refused download gives an empty key and leaves no entry behind, so its size reads as 0 by 0.
  EXPECT_EQ(textures.AddDownloaded("https://news.emberfrost.org/x", "<html>", {}), "");
  EXPECT_FALSE(textures.Has(TextureCache::DownloadedKey("https://news.emberfrost.org/x")));
  EXPECT_EQ(textures.NativeSize(TextureCache::DownloadedKey("https://news.emberfrost.org/x")), (Vec2{0, 0}));

  std::string small = test::PngBytes(2, 2);
  // Adds five more than the cache keeps, which is enough to push out the panel picture added
  // before them. The last index used is kMaxDownloaded + 4.
  for (size_t i = 0; i < TextureCache::kMaxDownloaded + 5; ++i)
    textures.AddDownloaded("https://news.emberfrost.org/icon" + std::to_string(i), small, {});
  EXPECT_FALSE(textures.Has(key)) << "the oldest download made room";
  EXPECT_TRUE(textures.Has(TextureCache::DownloadedKey("https://news.emberfrost.org/icon" +
                                                       std::to_string(TextureCache::kMaxDownloaded + 4))));
}

}  // namespace
}  // namespace ef
