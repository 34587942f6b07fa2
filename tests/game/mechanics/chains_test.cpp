/*
 * Checks chains that change length, the head that starts and stops them, and links that scroll as
 * they run. All three meet in the static flag xich::len: the head sets or clears it, a chain
 * reaching its limit clears it, and moving chains and links read it. Tests without a head set the
 * flag by hand after a first frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/mechanics/chains_and_platforms.hpp"
#include "game/mechanics/mechanism_motion.hpp"
#include "tests/game/mechanics/mechanics_fixture.hpp"

namespace ef::test {
namespace {

// Sprite and collider heights are given separately because they change at different rates.
std::string Chain(const std::string& name, Vec2 at, bool shortens, float sprite, float collider) {
  return SceneObject(
      name, "xich", at,
      R"({"type": "SpriteRenderer", "sprite": "mechanisms/chain_link", "drawMode": 2, "size": [0.3, )" +
          std::to_string(sprite) + R"(]},
                        {"type": "CapsuleCollider2D", "size": [0.3, )" +
          std::to_string(collider) + R"(]},
                        {"type": "xich", "xichlen": )" +
          (shortens ? "true" : "false") + "}");
}

struct ChainCase {
  const char* name;
  float shortStart, longStart;  // sprite heights of the shortening and the lengthening chain
  // Counts the frame in which the first chain reaches its limit and clears the flag.
  int framesToStop;
  float shortEnd, shortCollider, longEnd, longCollider;
};

class ChainTest : public MechanicsTest, public ::testing::WithParamInterface<ChainCase> {
 protected:
  // Not a position: x is the sprite height and y the collider height.
  Vec2 Heights(const std::string& name) {
    auto* go = Object(name);
    return {go->GetComponent<SpriteRenderer>()->size.y, go->GetComponent<CapsuleCollider2D>()->size.y};
  }
};

// Steps are 0.005 of sprite and 0.01 of collider per frame at 60 frames per second;
// whichever chain reaches its limit first stops both, since they share one flag.
TEST_P(ChainTest, ChainsStopTogetherAtTheFirstLimit) {
  const ChainCase& c = GetParam();
  Load(Scene({Chain("Short", {0, 0}, true, c.shortStart, 3), Chain("Long", {4, 0}, false, c.longStart, 3)}));
  Frames(1);
  xich::len = true;
  Frames(c.framesToStop - 1, kTunedFrame);
  EXPECT_TRUE(xich::len);
  Frames(1, kTunedFrame);
  EXPECT_FALSE(xich::len);
  // With the flag cleared, these extra frames must not change either chain.
  Frames(20, kTunedFrame);
  EXPECT_NEAR(Heights("Short").x, c.shortEnd, 1e-5);
  EXPECT_NEAR(Heights("Short").y, c.shortCollider, 1e-5);
  EXPECT_NEAR(Heights("Long").x, c.longEnd, 1e-5);
  EXPECT_NEAR(Heights("Long").y, c.longCollider, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, ChainTest,
    ::testing::Values(ChainCase{"ShortensToItsLimit", 0.368f, 2, 4, 0.35f, 1, 2.015f, 3.03f},
                      ChainCase{"LengthensToItsLimit", 2, 4.987f, 3, 1.985f, 2.97f, 5, 8.2f}),
    [](const auto& info) { return std::string(info.param.name); });

// A second of chain motion is as long at any display rate.
TEST_F(ChainTest, ChainsMoveAsFastAtAnyFrameRate) {
  struct Case {
    const char* name;
    float frame;
  } cases[] = {{"30 fps", 1.f / 30}, {"144 fps", 1.f / 144}, {"240 fps", 1.f / 240}};
  // Chains of earlier runs stay loaded, so each run needs its own name. Four runs take the first
  // chain only to about 3.2, well short of the limit of 5 that would clear the shared flag.
  auto grownInOneSecond = [&](const std::string& name, float frame) {
    Load(Scene({Chain(name, {0, 0}, false, 2, 3)}));
    Frames(1);
    xich::len = true;
    // Rounds, since 1 / frame may come out just under a whole number and a plain cast would lose a
    // frame.
    Frames(static_cast<int>(std::lround(1 / frame)), frame);
    return Heights(name).x - 2;
  };
  float at60 = grownInOneSecond("At60", kTunedFrame);
  EXPECT_NEAR(at60, 60 * 0.005f, 1e-4);
  for (const auto& c : cases) EXPECT_NEAR(grownInOneSecond(c.name, c.frame), at60, 0.01f * at60) << c.name;
}

TEST_F(MechanicsTest, ChainHeadStartsTheChainsOffItsAnchorAndStopsThemOnIt) {
  // The anchor's top is at 0.1 and the head's half height is 0.2, so a start at 0.29 overlaps by
  // 0.01 and touches from the beginning.
  Load(Scene({SceneObject("Anchor", "pos", {0, 0}, R"({"type": "BoxCollider2D", "size": [2, 0.2]})"),
              SceneObject("Head", "", {0, 0.29f}, R"({"type": "Rigidbody2D", "fixedRotation": true},
                          {"type": "BoxCollider2D", "size": [0.4, 0.4]}, {"type": "dauxich"})"),
              Chain("Chain", {5, 5}, true, 3, 3)}));
  Frames(20);
  EXPECT_FALSE(xich::len);
  Place("Head", {0, 3});  // lifted off the anchor
  Frames(2);
  EXPECT_TRUE(xich::len);
  Frames(60);  // falls back onto it
  EXPECT_FALSE(xich::len);
}

TEST_F(MechanicsTest, ChainLinksRunOnlyWhileTheChainsMove) {
  Load(Scene(
      {SceneObject("Links", "", {0, 0},
                   R"({"type": "SpriteRenderer", "drawMode": 2}, {"type": "movexich", "scrollSpeed": 2})")}));
  Frames(10);
  auto* sprite = Object("Links")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(sprite->textureOffset.y, 0);
  xich::len = true;
  Frames(1);
  // The offset follows the total time and not the time spent moving: the first moving frame shows
  // all 11 frames, 11 * 0.02 * 2 = 0.44.
  EXPECT_NEAR(sprite->textureOffset.y, 11 * 0.02f * 2, 1e-4);
}

}  // namespace
}  // namespace ef::test
