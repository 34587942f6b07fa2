#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/rigidbody_2d.hpp"
#include "game/play/input_manager.hpp"
#include "tests/support/play_fixture.hpp"

namespace ef {
namespace {

// A long floor to walk on and an updraft at the right end.
const char* kField =
    "camera lowX=0 highX=40\n"
    "map\n"
    "..........................................\n"
    "..........................................\n"
    "..........................................\n"
    "..........................................\n"
    "..........................................\n"
    ".F.I...................................D.E\n"
    "##########################################\n"
    "##########################################\n"
    "end\n"
    "entities\n"
    "updraft lift x=30.5 y=4\n"
    "end\n";

struct Motion {
  float walkedPerSecond, jumpHeight, updraftTop;
};

class FrameRateTest : public test::PlayFixture {
 protected:
  Motion Measure(float fps);
};

Motion FrameRateTest::Measure(float fps) {
  auto& t = *this;
  // Frames for a span of seconds at this rate.
  auto frames = [fps](float seconds) { return static_cast<int>(std::lround(seconds * fps)); };
  Motion m{};
  t.frameTime = 1.f / fps;
  ResetStatics();
  if (!t.LoadLevel(kField, "Field" + std::to_string(static_cast<int>(fps)))) return m;
  t.Frames(frames(1));
  GameObject* ice = t.IceHero();
  float start = t.X(ice);
  const float walkSeconds = 4;
  Input::SetKey(Key::Right, true);
  t.Frames(frames(walkSeconds));
  Input::SetKey(Key::Right, false);
  t.Frames(frames(0.5f));
  m.walkedPerSecond = (t.X(ice) - start) / walkSeconds;

  float ground = ice->transform().Position().y, top = ground;
  Input::SetKey(Key::Up, true);
  t.Frames(1);
  Input::SetKey(Key::Up, false);
  for (int i = 0; i < frames(1.5f); ++i) {
    t.Frames(1);
    top = std::max(top, ice->transform().Position().y);
  }
  m.jumpHeight = top - ground;

  // Dropped into the draft, the hero rises to where the draft lets go and hovers there.
  t.Place(ice, {30.5f, 1.5f});
  float highest = 0;
  for (int i = 0; i < frames(4); ++i) {
    t.Frames(1);
    highest = std::max(highest, ice->transform().Position().y);
  }
  m.updraftTop = highest;
  return m;
}

// Walking, jumping and the updraft go as far at any display rate as at the 60 frames
// per second the levels were built at, where walking covers 2.5 units a second.
TEST_F(FrameRateTest, WalkingJumpingAndTheUpdraftDoNotDependOnTheDisplayRate) {
  Motion at60 = Measure(60);
  EXPECT_NEAR(at60.walkedPerSecond, 2.5f, 0.025f);
  EXPECT_GT(at60.jumpHeight, 1.2f);
  EXPECT_GT(at60.updraftTop, 4.f) << "lifted well above the floor";
  for (float fps : {30.f, 144.f, 240.f}) {
    Motion m = Measure(fps);
    EXPECT_NEAR(m.walkedPerSecond, at60.walkedPerSecond, 0.01f * at60.walkedPerSecond) << fps << " fps";
    EXPECT_NEAR(m.jumpHeight, at60.jumpHeight, 0.01f * at60.jumpHeight) << fps << " fps";
    EXPECT_NEAR(m.updraftTop, at60.updraftTop, 0.01f * at60.updraftTop) << fps << " fps";
    std::printf("%5.0f fps: walk %.4f u/s, jump %.4f u, updraft top %.4f\n", fps, m.walkedPerSecond,
                m.jumpHeight, m.updraftTop);
  }
  std::printf("   60 fps: walk %.4f u/s, jump %.4f u, updraft top %.4f\n", at60.walkedPerSecond,
              at60.jumpHeight, at60.updraftTop);
}

}  // namespace
}  // namespace ef
