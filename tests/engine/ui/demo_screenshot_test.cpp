/*
 * Renders the widget demo scene offscreen, saves it as a PNG and reads the file back to judge its
 * pixels. The checks are loose (share of non-background pixels, number of colours, one warm spot),
 * so small drawing changes do not break them.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/engine.hpp"
#include "engine/render/render_system.hpp"
#include "engine/resources/assets.hpp"
#include "engine/ui/ui_system.hpp"

namespace ef {
namespace {

// The widget demo drawn offscreen and written as PNG shows its widgets.
TEST(DemoScreenshotTest, TheWidgetDemoIsNotBlank) {
  SetAssetRoot(EF_TEST_ASSETS);
  Engine engine;
  std::string error;
  RenderSystem* renderer = InstallRenderer(engine, true, error);
  ASSERT_TRUE(renderer) << error;
  InstallUi(engine);
  renderer->SetDrawing(true);
  ASSERT_TRUE(engine.LoadSceneNow("demo_widgets"));
  for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60);
  auto file = std::filesystem::temp_directory_path() / ("ef-demo-" + std::to_string(::getpid()) + ".png");
  ASSERT_EQ(renderer->Screenshot(file.string()), "");
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_TRUE(loaded);
  // A fixed 32-bit format lets pixel() read one Uint32 per pixel, whatever layout the PNG loaded
  // with.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(file);
  ASSERT_EQ(shot->w, 1280);
  ASSERT_EQ(shot->h, 720);
  auto pixel = [&](int x, int y) {
    // The pitch is in bytes, so dividing by 4 gives pixels per row; the mask drops alpha.
    return static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x] & 0xFFFFFF;
  };
  const Uint32 background = pixel(2, 2);
  long other = 0;
  std::set<Uint32> colours;
  for (int y = 0; y < shot->h; y += 2)
    for (int x = 0; x < shot->w; x += 2) {
      colours.insert(pixel(x, y));
      other += pixel(x, y) != background;
    }
  // Every second pixel is sampled both ways, so 1280×720 gives 230400 samples, and more than 76800
  // must differ.
  EXPECT_GT(other, shot->w * shot->h / 4 / 3) << "a third of the screen differs from the background";
  EXPECT_GT(colours.size(), 200u);
  // The warm "Play" pill sits near the top left.
  Uint32 play = pixel(100, 186);
  // Red is the top byte of the masked value and blue the lowest: strong red with little blue is a
  // warm colour.
  EXPECT_GT(play >> 16, 200u);
  EXPECT_LT(play & 0xFF, 120u);
  SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace ef
