/*
 * Runs the beam components, and the freezing and melting ones, in small JSON scenes: a test loads
 * its objects, steps some frames, then reads line points, flags, gate heights and active states.
 * Tags on the boxes decide what a beam meets, so most cases differ only in tags. TiaTest follows
 * one beam through its four segments, BeamEffectTest pairs ray colours with water and snow,
 * FreezingTest checks the growth steps alone, and Tia2Test covers the mirrored second segment and
 * the gates it drives.
 */
#include <gtest/gtest.h>

#include "engine/render/line_renderer.hpp"
#include "game/mechanics/beams_and_mirrors.hpp"
#include "game/mechanics/freezing_and_melting.hpp"
#include "tests/game/mechanics/mechanics_fixture.hpp"

namespace ef::test {
namespace {

// The size is that of the collider, centred on the position, so a beam ends half a size before it:
// a 1 wide box at x = 3 is hit from the left at 2.5.
std::string Block(const std::string& name, const std::string& tag, Vec2 at, Vec2 size) {
  return SceneObject(name, tag, at,
                     R"({"type": "BoxCollider2D", "size": [)" + std::to_string(size.x) + ", " +
                         std::to_string(size.y) + "]}");
}

// The four-segment beam fires right from the origin. A box at (3, 0) bends it up
// to a mirror at (2.12, 5), which bends it right to a mirror at (6, 4.8), which
// bends it down to (5.6, -2). Each row puts other things, or nothing, there.
struct TiaCase {
  const char* name;
  const char *first, *second, *third, *fourth;  // tags; "" leaves the place empty
  bool moveBefore, moveAfter;
  // Points before this one are not checked, so a row proves where the beam ends and not the path
  // to it.
  int lastPoint;  // the last line point placed this frame (0: only the origin)
  Vec2 end;       // where that point is
  // Has no effect when lastPoint is 4, since no points follow it.
  bool fills;     // the points after it go there too; otherwise they keep their place
};

class TiaTest : public MechanicsTest, public ::testing::WithParamInterface<TiaCase> {};

TEST_P(TiaTest, EachSegmentEndsAsItsRuleSays) {
  const TiaCase& c = GetParam();
  std::vector<std::string> objects = {SceneObject(
      "Beam", "", {0, 0},
      R"({"type": "LineRenderer"}, {"type": "tia", "huongChieu": [1, 0], "pos12": "Aim2", "pos13": "Aim3", "pos14": "Aim4"})")};
  // The markers stay in the scene even when no box stands at their place, so a later segment keeps
  // its direction and simply meets nothing.
  objects.push_back(Marker("Aim2", {2.12f, 5}));
  objects.push_back(Marker("Aim3", {6, 4.8f}));
  objects.push_back(Marker("Aim4", {5.6f, -2}));
  struct Place {
    const char* tag;
    Vec2 at, size;
  } places[] = {{c.first, {3, 0}, {1, 1}},
                {c.second, {2.12f, 5}, {1, 0.2f}},
                {c.third, {6, 4.8f}, {1, 1}},
                {c.fourth, {5.6f, -2}, {1, 1}}};
  // Numbers only the boxes that exist, which gives them distinct names.
  int n = 0;
  for (const auto& p : places)
    if (*p.tag) objects.push_back(Block("Thing" + std::to_string(n++), p.tag, p.at, p.size));
  Load(Scene(objects));
  // Lets the beam set up its line first; the five points must exist before the loop below writes
  // to them by index.
  Frames(1);
  auto* beam = Object("Beam")->GetComponent<tia>();
  auto* line = Object("Beam")->GetComponent<LineRenderer>();
  ASSERT_EQ(line->positionCount(), 5);
  // No segment can end at (-9, -9), so a point still there after the next frame was not written
  // during it.
  const Vec3 untouched{-9, -9, 0};
  for (int i = 1; i < 5; ++i) line->SetPosition(i, untouched);
  // The frame above already ran the beam and may have changed the flag, so the starting value goes
  // in only now. In FirstOnReceiverOpens that frame would otherwise leave it true, and the change
  // from false would go unseen.
  beam->move = c.moveBefore;
  Frames(1);
  EXPECT_EQ(beam->move, c.moveAfter);
  for (int i = 1; i < 5; ++i) {
    if (i <= c.lastPoint) continue;
    // Filled points collapse onto the end of the beam. With lastPoint 1 and end (2.5, 0), points 2
    // to 4 must all be at (2.5, 0).
    Vec3 expected = c.fills ? Vec3(c.end) : untouched;
    EXPECT_NEAR(line->positions[i].x, expected.x, 1e-3) << "point " << i;
    EXPECT_NEAR(line->positions[i].y, expected.y, 1e-3) << "point " << i;
  }
  // At 0 the first segment hit nothing, so there is no end to compare.
  if (c.lastPoint > 0) {
    EXPECT_NEAR(line->positions[c.lastPoint].x, c.end.x, 1e-3);
    EXPECT_NEAR(line->positions[c.lastPoint].y, c.end.y, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Segments, TiaTest,
    ::testing::Values(
        TiaCase{"FirstMissesKeepsEverything", "", "", "", "", true, true, 0, {}, false},
        TiaCase{"FirstOnReceiverOpens", "pos", "", "", "", false, true, 1, {2.5f, 0}, true},
        TiaCase{"FirstOnWallCloses", "Untagged", "", "", "", true, false, 1, {2.5f, 0}, true},
        TiaCase{"SecondMisses", "box", "", "", "", true, true, 1, {2.5f, 0}, false},
        TiaCase{"SecondOnReceiverLeavesMove", "box", "pos", "", "", false, false, 2, {2.12f, 4.9f}, true},
        TiaCase{"SecondOnWallLeavesMove", "box", "Untagged", "", "", true, true, 2, {2.12f, 4.9f}, true},
        TiaCase{"ThirdMisses", "box", "guong", "", "", true, true, 2, {2.12f, 4.9f}, false},
        TiaCase{"ThirdOnReceiverLeavesMove", "box", "guong", "pos", "", false, false, 3, {5.5f, 4.8f}, true},
        TiaCase{"FourthOnReceiverOpens", "box", "guong", "guong", "pos", false, true, 4, {5.6f, -1.5f}, true},
        TiaCase{
            "FourthOnWallCloses", "box", "guong", "guong", "Untagged", true, false, 4, {5.6f, -1.5f}, true},
        TiaCase{"FourthMissesKeepsMove", "box", "guong", "guong", "", true, true, 3, {5.5f, 4.8f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where each beam's hit freezes or melts, and where it must not.
struct EffectCase {
  const char* name;
  const char* beam;  // the beam component with its fields
  const char* tag;   // "watter" gets a freezer, "snow" a melter
  Vec2 at;           // where the target stands
  // True when the target must vanish and its replacement appear; false when both must stay as
  // loaded.
  bool changes;
};

class BeamEffectTest : public MechanicsTest, public ::testing::WithParamInterface<EffectCase> {};

// All rows share one scene holding the markers of both beam kinds, and the row's component picks
// those it needs by name. The straight rays meet the target at x = 1.5, before the crate; the bent
// one needs the crate at x = 3 to turn it up towards (2.12, 5).
TEST_P(BeamEffectTest, OnlyBlueFreezesAndOnlyRedMelts) {
  const EffectCase& c = GetParam();
  bool water = std::string(c.tag) == "watter";
  std::string effect = water ? R"({"type": "dongBang", "snow": "Grown", "snowScaleMax": 1})"
                             : R"({"type": "tanBang", "water": "Grown", "snowScaleMax": 1})";
  Load(Scene({SceneObject("Beam", "", {0, 0}, std::string(R"({"type": "LineRenderer"}, )") + c.beam),
              Marker("Toward", {1, 0}), Marker("From", {0, 0}), Marker("Aim2", {2.12f, 5}),
              Block("Crate", "box", {3, 0}, {1, 1}),
              SceneObject("Target", c.tag, c.at,
                          R"({"type": "BoxCollider2D", "size": [1, 0.2], "isTrigger": true}, )" + effect),
              R"({"name": "Grown", "active": false, "scale": [0.1, 1, 1], "components": []})"}));
  // At the 0.02 per frame that FreezingTest checks, ice needs 45 frames to grow from 0.1 to 1, so
  // 80 leave room for the change to finish.
  Frames(80);
  EXPECT_EQ(Object("Target")->activeSelf(), !c.changes);
  EXPECT_EQ(Object("Grown")->activeSelf(), c.changes);
}

// The object names must match those in the scene of BeamEffectTest. The two straight rays differ
// only in tiado, which is true for red.
constexpr const char* kBlueRay = R"({"type": "tialv3", "pos1": "Toward", "pos2": "From", "tiado": false})";
constexpr const char* kRedRay = R"({"type": "tialv3", "pos1": "Toward", "pos2": "From", "tiado": true})";
constexpr const char* kBlueBent =
    R"({"type": "tia", "huongChieu": [1, 0], "pos12": "Aim2", "tiaxanh": true})";

INSTANTIATE_TEST_SUITE_P(
    Effects, BeamEffectTest,
    ::testing::Values(EffectCase{"BlueFreezesWater", kBlueRay, "watter", {1.5f, 0}, true},
                      EffectCase{"RedOnWaterNothing", kRedRay, "watter", {1.5f, 0}, false},
                      EffectCase{"RedMeltsSnow", kRedRay, "snow", {1.5f, 0}, true},
                      EffectCase{"BlueOnSnowNothing", kBlueRay, "snow", {1.5f, 0}, false},
                      EffectCase{"BentSecondSegmentNeverFreezes", kBlueBent, "watter", {2.12f, 5}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct GrowthCase {
  const char* name;
  float startScale, maxScale;
  int frames;  // frames until the water is gone
};

class FreezingTest : public MechanicsTest, public ::testing::WithParamInterface<GrowthCase> {};

// 0.02 of x scale per frame, however long the frame, and exactly the maximum at the end.
TEST_P(FreezingTest, IceGrowsByAFixedStepToExactlyItsMaximum) {
  const GrowthCase& c = GetParam();
  Load(Scene({SceneObject("Water", "watter", {0, 0},
                          R"({"type": "dongBang", "snow": "Ice", "snowScaleMax": )" +
                              std::to_string(c.maxScale) + "}"),
              R"({"name": "Ice", "active": false, "scale": [)" + std::to_string(c.startScale) +
                  R"(, 1, 1], "components": []})"}));
  // This frame comes before freezing and adds no growth, so the row's frame count starts at the
  // next one.
  Frames(1);
  // A single call is enough: the ice goes on growing in the frames that follow.
  Object("Water")->GetComponent<dongBang>()->Freeze(true);
  // These frames are five times the default length, so growth scaled by time would miss the
  // expected value.
  Frames(c.frames - 1, 0.1f);
  if (c.frames > 1) {
    EXPECT_TRUE(Object("Water")->activeSelf());
    EXPECT_NEAR(Object("Ice")->transform().LocalScale().x, c.startScale + 0.02f * (c.frames - 1), 1e-5);
  }
  Frames(1, 0.1f);
  EXPECT_FALSE(Object("Water")->activeSelf());
  EXPECT_TRUE(Object("Ice")->activeSelf());
  // Compared exactly, because the last step must land on the maximum and not pass it: after 14
  // steps from 0.005 the scale is 0.285, and a full 15th would give 0.305 instead of 0.3. A start
  // of 2 with a maximum of 1.5 is brought down to 1.5 in one frame.
  EXPECT_EQ(Object("Ice")->transform().LocalScale().x, c.maxScale);
}

INSTANTIATE_TEST_SUITE_P(Growth, FreezingTest,
                         ::testing::Values(GrowthCase{"GrowsToItsMaximum", 0.005f, 0.3f, 15},
                                           GrowthCase{"StartsAboveItsMaximum", 2, 1.5f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class Tia2Test : public MechanicsTest {
 protected:
  // The first segment runs right into the mirror at (3, 0), and the second goes up past the aim at
  // (3, 5) to the target at (3, 6). The target's tag selects the gate: "pos" for G2, "xich" for
  // G3. Both gates start on their shut markers, so one that is not driven stays at y = 0.
  void LoadMirrorBeam(const std::string& secondTarget, bool thirdGate) {
    std::string gates =
        R"("Rope2": "G2", "posR1": "G2Shut", "posR2": "G2Open", "posR3": "G2Open", "posR4": "G2Shut")";
    if (thirdGate) gates += R"(, "Rope3": "G3", "posR5": "G3Shut", "posR6": "G3Open")";
    Load(Scene({SceneObject("Beam", "", {0, 0},
                            R"({"type": "LineRenderer"}, {"type": "tia2", "lr2": "Second", "pos1": "Toward",
                                "pos2": "Beam", "pos3": "Aim", )" +
                                gates + "}"),
                SceneObject("Second", "", {0, 0}, R"({"type": "LineRenderer"})"), Marker("Toward", {1, 0}),
                Marker("Aim", {3, 5}), Block("Mirror", "guong", {3, 0}, {0.2f, 1}),
                Block("Target", secondTarget, {3, 6}, {1, 1}), Marker("G2", {10, 0}),
                Marker("G2Open", {10, 2}), Marker("G2Shut", {10, 0}), Marker("G3", {12, 0}),
                Marker("G3Open", {12, 2}), Marker("G3Shut", {12, 0})}));
  }
  tia2* Beam() { return Object("Beam")->GetComponent<tia2>(); }
};

TEST_F(Tia2Test, MirroredSegmentDrivesTheOtherGatesAndTheyKeepStateWhileMissed) {
  LoadMirrorBeam("pos", false);
  Frames(130);
  EXPECT_TRUE(Beam()->ler2);
  EXPECT_TRUE(Beam()->move2);
  // The mirror is no receiver, so the first segment leaves its own flag off while the second sets
  // move2.
  EXPECT_FALSE(Beam()->move);
  EXPECT_FLOAT_EQ(Position("G2").y, 2);
  EXPECT_TRUE(Object("Second")->GetComponent<LineRenderer>()->enabled());

  Place("Mirror", {3, -5});  // the first segment now misses the mirror
  Frames(10);
  EXPECT_TRUE(Beam()->move2);
  EXPECT_FLOAT_EQ(Position("G2").y, 2);
}

TEST_F(Tia2Test, ThirdGateOpensOnAChainOnlyWhenItIsSet) {
  LoadMirrorBeam("xich", true);
  Frames(2);
  EXPECT_TRUE(Beam()->move3);
  EXPECT_FALSE(Beam()->move2);
  // With the two frames before, this is 2.04 s, just enough for a gate rising 2 units at 1 unit
  // per second.
  Frames(100);
  EXPECT_FLOAT_EQ(Position("G3").y, 2);
}

TEST_F(Tia2Test, WithoutAThirdGateAChainOpensNothing) {
  LoadMirrorBeam("xich", false);
  Frames(2);
  EXPECT_FALSE(Beam()->move3);
}

TEST_F(Tia2Test, FirstSegmentOffTheMirrorHidesTheSecondLine) {
  LoadMirrorBeam("pos", false);
  Frames(2);
  // The box stays in the ray's way and only loses its tag, so this is a hit on something that is
  // not a mirror, unlike the miss in the gate test above.
  Object("Mirror")->tag = "Untagged";
  Frames(2);
  EXPECT_FALSE(Beam()->ler2);
  EXPECT_FALSE(Object("Second")->GetComponent<LineRenderer>()->enabled());
}

}  // namespace
}  // namespace ef::test
