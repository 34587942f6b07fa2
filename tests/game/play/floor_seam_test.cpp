#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/play/input_manager.hpp"
#include "tests/support/play_fixture.hpp"

namespace ef {
namespace {

// Where one kind of floor meets another, a walking hero keeps to the floor: it
// neither hops at the seam nor loses what the kind does to it.
class FloorSeamTest : public test::PlayFixture {
 protected:
  struct Walk {
    float rise = 0;          // highest above where the hero stood on the rock first
    float speedOnPatch = 0;  // walking speed in the middle of the other floor
    float reachedX = 0;      // how far it came
    float speedAfter = 0;    // walking speed back on the rock
    bool died = false;
  };
  Walk WalkAcross(char hero, char floor, float fps, const std::string& name);
};

// The walker starts on rock at x = 3.5, crosses three cells of `floor` from x = 6 to 9
// and walks on over the rock to x = 13; the other hero waits at the left wall.
FloorSeamTest::Walk FloorSeamTest::WalkAcross(char hero, char floor, float fps, const std::string& name) {
  Walk w;
  frameTime = 1.f / fps;
  auto frames = [fps](float seconds) { return static_cast<int>(seconds * fps); };
  ResetStatics();
  Time::timeScale = 1;  // a fire death waits in its popup with time stopped
  char other = hero == 'F' ? 'I' : 'F';
  std::string rows = std::string(".....................\n") + other + ".." + hero + "..............D.E.\n" +
                     "######" + std::string(3, floor) + "############\n";
  if (!Load(rows, name)) return w;
  InputManager::fire = hero == 'F';
  Frames(frames(1));
  GameObject* walker = hero == 'F' ? FireHero() : IceHero();
  HeroController* controller = hero == 'F' ? static_cast<HeroController*>(Fire()) : Ice();
  bool& dead = hero == 'F' ? FireController::Die : IceController::Die;
  const float standing = walker->transform().Position().y;
  Input::SetKey(Key::Right, true);
  for (int i = 0; i < frames(15) && X(walker) < 13 && !dead; ++i) {
    Frames(1);
    if (dead) break;
    w.rise = std::max(w.rise, walker->transform().Position().y - standing);
    if (X(walker) > 7 && X(walker) < 8) w.speedOnPatch = controller->playerSpeed;
  }
  Input::SetKey(Key::Right, false);
  Frames(1);
  w.reachedX = X(walker);
  w.speedAfter = controller->playerSpeed;
  w.died = dead;
  return w;
}

TEST_F(FloorSeamTest, AHeroWalksAcrossASeamBetweenKindsWithoutHoppingAndTheKindStillActs) {
  struct Case {
    const char* name;
    char hero, floor;
    bool dies;
    float speedOnPatch;  // snow slows ice and speeds fire
  } cases[] = {
      {"ice over rock|water floor|rock", 'I', '~', false, 3},
      {"fire over rock|fire floor|rock", 'F', '^', false, 3},
      {"ice over rock|snow|rock", 'I', 's', false, 1},
      {"fire over rock|snow|rock", 'F', 's', false, 5},
      {"ice over rock|frozen water|rock", 'I', 'i', false, 1},
      {"fire into the water floor", 'F', '~', true, 3},
      {"ice into the fire floor", 'I', '^', true, 3},
      {"ice into the poison floor", 'I', '!', true, 3},
  };
  int n = 0;
  for (const auto& c : cases) {
    for (float fps : {60.f, 144.f}) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << fps << " fps");
      Walk w = WalkAcross(c.hero, c.floor, fps, "Seam" + std::to_string(n++));
      EXPECT_LE(w.rise, 0.01f) << "hopped at a seam";
      EXPECT_EQ(w.died, c.dies);
      if (c.dies) {
        EXPECT_LT(w.reachedX, 9) << "died in the pool";
        continue;
      }
      EXPECT_GE(w.reachedX, 13) << "walked across";
      EXPECT_FLOAT_EQ(w.speedOnPatch, c.speedOnPatch);
      EXPECT_FLOAT_EQ(w.speedAfter, 3) << "back to full speed on the rock";
      std::printf("%-34s %3.0f fps: rise %.4f\n", c.name, fps, w.rise);
    }
  }
}

}  // namespace
}  // namespace ef
