/*
 * Renders whole frames with a real engine and renderer and checks single pixels of the result,
 * besides testing the camera's conversions directly. A test creates objects, runs a frame and then
 * reads pixels; changes made after the last frame do not show until another one is run. The
 * fixture supplies a black background and a picture with one red and one blue half, so one colour
 * channel is enough to tell left from right and inside from outside.
 */
#include "engine/render/sprite_renderer.hpp"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "tests/support/temp_assets.hpp"

namespace ef {
namespace {

// A 64×64 picture: left half red, right half blue.
const char* kHalves =
    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
    "<rect width='32' height='64' fill='#FF0000'/><rect x='32' width='32' height='64' fill='#0000FF'/></svg>";

class RenderTest : public ::testing::Test {
 protected:
  // The picture is written before the first frame needs it, and sprites then refer to it by its
  // bare name, without folder or extension.
  void SetUp() override {
    assets.Write("art/halves.svg", kHalves);
    std::string error;
    renderer = InstallRenderer(engine, true, error);
    ASSERT_TRUE(renderer) << error;
    renderer->SetDrawing(true);
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = {0, 0, 0, 1};
  }
  // Saves a screenshot and loads it back for each call, so the check covers what was really drawn.
  // Coordinates are in pixels from the top left corner. Alpha is reported as 255 whatever the
  // picture holds.
  SDL_Color PixelAt(int x, int y) {
    auto file = assets.root() / "shot.png";
    EXPECT_EQ(renderer->Screenshot(file.string()), "");
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch counts bytes and a pixel has 4. In this format red sits in bits 16 to 23, green in
    // 8 to 15 and blue in 0 to 7.
    Uint32 p = static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
    SDL_Color c{static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
    SDL_FreeSurface(argb);
    SDL_FreeSurface(shot);
    return c;
  }
  // The object belongs to the engine; the returned pointer is good only until that object is
  // destroyed.
  SpriteRenderer* Sprite(Vec3 position, Vec3 scale = {1, 1, 1}) {
    GameObject* go = engine.CreateObject("Sprite");
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    auto* s = go->AddComponent<SpriteRenderer>();
    s->sprite = "halves";
    return s;
  }

  test::TempAssets assets;
  Engine engine;
  RenderSystem* renderer = nullptr;
  Camera* camera = nullptr;
};

// The camera shows 11.25 units vertically at 64 pixels a unit, so the picture spans
// 64 pixels around the screen centre (640, 360).
TEST_F(RenderTest, SpritesLandWhereTheCameraSeesThemAndMirrorByNegativeScale) {
  struct Case {
    const char* name;
    Vec3 scale;
    bool flipX;
    Uint8 leftRed;  // red channel 16 pixels left of the centre
  } cases[] = {
      {"plain", {1, 1, 1}, false, 255},
      {"negative scale", {-1, 1, 1}, false, 0},
      {"flipX", {1, 1, 1}, true, 0},
      {"both mirror back", {-1, 1, 1}, true, 255},
  };
  for (const auto& c : cases) {
    auto* s = Sprite({0, 0, 0}, c.scale);
    s->flipX = c.flipX;
    engine.Frame(1.f / 60);
    // The picture covers x from 608 to 672, so 624 lies in the middle of its left half and 700
    // lies well outside.
    EXPECT_EQ(PixelAt(624, 360).r, c.leftRed) << c.name;
    EXPECT_EQ(PixelAt(700, 360).r, 0) << c.name << ": outside the picture is the background";
    // Removes the sprite at once, so that it is not drawn under or over the next case.
    engine.DestroyImmediate(s->gameObject());
  }
}

TEST_F(RenderTest, HigherSortingOrderDrawsOnTopAndDisabledSpritesDoNot) {
  auto* below = Sprite({0, 0, 0});
  auto* above = Sprite({0, 0, 0}, {-1, 1, 1});
  above->sortingOrder = 1;
  engine.Frame(1.f / 60);
  EXPECT_EQ(PixelAt(624, 360).b, 255);  // the mirrored one on top shows blue on the left
  above->SetEnabled(false);
  below->color = {0, 1, 0, 1};  // red × green tint leaves black
  engine.Frame(1.f / 60);
  SDL_Color c = PixelAt(624, 360);
  EXPECT_EQ(c.r, 0);
  // Blue here would mean that the disabled sprite was still drawn; red would mean that the tint
  // was not applied.
  EXPECT_EQ(c.b, 0);
}

TEST_F(RenderTest, CameraConvertsBetweenWorldAndScreen) {
  camera->transform().SetPosition({2, 1, -10});
  Vec3 screen = camera->WorldToScreenPoint({3, 0, 0});
  // The point lies 1 unit right of the camera and 1 below it. Screen y grows downwards, so both
  // coordinates gain 64 pixels.
  EXPECT_NEAR(screen.x, 640 + 64, 1e-3);
  EXPECT_NEAR(screen.y, 360 + 64, 1e-3);
  Vec3 back = camera->ScreenToWorldPoint(screen);
  EXPECT_NEAR(back.x, 3, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST_F(RenderTest, LinesAreDrawnThroughTheirPoints) {
  auto* line = engine.CreateObject("Beam")->AddComponent<LineRenderer>();
  line->positions = {{-2, 0, 0}, {2, 0, 0}};
  line->width = 0.25f;
  line->color = {0, 1, 0, 1};
  engine.Frame(1.f / 60);
  // A width of 0.25 units is 16 pixels, so the line covers y from 352 to 368 and leaves 380 black.
  EXPECT_EQ(PixelAt(640, 360).g, 255);
  EXPECT_EQ(PixelAt(640, 380).g, 0);
}

}  // namespace
}  // namespace ef
