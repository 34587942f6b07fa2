/*
 * Loads one small level per kind of mechanism entity and checks the objects it expands into: their
 * paths, tags, positions and the references between their components. A table pairs entity lines
 * with a check function, and one loop loads each level and hands the fixture to its check. Paths
 * are built from the kind and the entity's name, so "beam b" becomes Level/Beam_b and its helper
 * markers add a suffix such as _Aim.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/collider_2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/mechanics/beams_and_mirrors.hpp"
#include "game/mechanics/freezing_and_melting.hpp"
#include "game/mechanics/scenery.hpp"
#include "game/mechanics/updrafts.hpp"
#include "tests/game/mechanics/level_fixture.hpp"

namespace ef {
namespace {

class LevelKindsTest : public test::LevelFixture {};

// A floor at y = 1 with both heroes and doors; the entities go above it.
const char* kRoom =
    "............\n"
    "............\n"
    "............\n"
    "............\n"
    ".F.I....D.E.\n"
    "############\n";

// A missing object ends only this helper, before the null access; the calling check goes on with
// its next line. It is a free function, so it relies on At being public in the fixture.
void ExpectAt(const test::LevelFixture& f, const std::string& path, Vec2 at) {
  GameObject* go = f.At(path);
  ASSERT_TRUE(go) << path;
  EXPECT_NEAR(go->transform().Position().x, at.x, 1e-4f) << path;
  EXPECT_NEAR(go->transform().Position().y, at.y, 1e-4f) << path;
}

// Each kind of mechanism entity, loaded from a level line, becomes objects whose
// components point at the right gates, markers, mirrors and hidden replacements.
TEST_F(LevelKindsTest, EachKindExpandsIntoLinkedObjects) {
  struct Case {
    const char* name;
    const char* entities;
    // Must return void, because a failed ASSERT leaves by a plain return. That ends this check
    // alone, and the remaining kinds are still tested.
    std::function<void(LevelKindsTest&)> check;
  } cases[] = {
      {"StraightBeam", "beam b x=2 y=4 kind=straight color=blue aim=6,1",
       [](LevelKindsTest& f) {
         auto* beam = f.Part<tialv3>("Level/Beam_b");
         ASSERT_TRUE(beam);
         EXPECT_FALSE(beam->tiado) << "blue freezes";
         EXPECT_TRUE(beam->pos1 == f.At("Level/Beam_b_Aim"));
         EXPECT_TRUE(beam->pos2 == f.At("Level/Beam_b_From"));
         ExpectAt(f, "Level/Beam_b_Aim", {6, 1});
         // The beam's own x and y become the marker it starts from.
         ExpectAt(f, "Level/Beam_b_From", {2, 4});
       }},
      {"BentBeam",
       "gate g x=9.5 y=2.5 lift=2\n"
       "beam b x=1 y=2 kind=bent color=red dir=0,1 aim2=3,4 aim3=5,4.5 aim4=9,4 gate=g",
       [](LevelKindsTest& f) {
         auto* beam = f.Part<tia>("Level/Beam_b");
         ASSERT_TRUE(beam);
         EXPECT_FALSE(beam->tiaxanh);
         EXPECT_EQ(beam->huongChieu.x, 0);
         EXPECT_EQ(beam->huongChieu.y, 1);
         EXPECT_TRUE(f.Part<LineRenderer>("Level/Beam_b")) << "the beam is drawn on its emitter";
         EXPECT_TRUE(beam->Rope == f.At("Level/Gate_g"));
         EXPECT_TRUE(beam->pos1 == f.At("Level/Gate_g_Shut"));
         EXPECT_TRUE(beam->pos2 == f.At("Level/Gate_g_Open"));
         // The open marker is the gate's position raised by its lift: 2.5 + 2 = 4.5.
         ExpectAt(f, "Level/Gate_g_Open", {9.5f, 4.5f});
         EXPECT_TRUE(beam->pos13 == f.At("Level/Beam_b_Aim3"));
         ExpectAt(f, "Level/Beam_b_Aim2", {3, 4});
         ExpectAt(f, "Level/Beam_b_Aim3", {5, 4.5f});
         ExpectAt(f, "Level/Beam_b_Aim4", {9, 4});
       }},
      {"MirrorBeam",
       "gate g x=9.5 y=2.5\n"
       "beam b x=1 y=4 kind=mirror color=blue toward=5,4 aim=5,1 gate2=g",
       [](LevelKindsTest& f) {
         auto* beam = f.Part<tia2>("Level/Beam_b");
         ASSERT_TRUE(beam);
         // The second line sits on an object of its own, apart from the emitter's.
         EXPECT_TRUE(beam->lr2 == f.Part<LineRenderer>("Level/Beam_b_Second"));
         EXPECT_TRUE(beam->pos1 == f.At("Level/Beam_b_Toward"));
         EXPECT_TRUE(beam->pos2 == f.At("Level/Beam_b_From"));
         EXPECT_TRUE(beam->pos3 == f.At("Level/Beam_b_Aim"));
         // The entity names only gate2, so the first segment's gate reference has to stay empty.
         EXPECT_FALSE(beam->Rope) << "only the mirrored segment drives a gate";
         EXPECT_TRUE(beam->Rope2 == f.At("Level/Gate_g"));
         EXPECT_TRUE(beam->posR4 == f.At("Level/Gate_g_Shut"));
         EXPECT_TRUE(beam->posR3 == f.At("Level/Gate_g_Open"));
         ExpectAt(f, "Level/Beam_b_Aim", {5, 1});
       }},
      {"MirrorAndReceiver", "mirror m x=5 y=4 angle=30\nreceiver r x=8 y=4",
       [](LevelKindsTest& f) {
         ASSERT_TRUE(f.At("Level/Mirror_m"));
         // Beams tell mirrors and receivers apart by these tags, so a wrong one would break the
         // level even with the object in the right place.
         EXPECT_EQ(f.At("Level/Mirror_m")->tag, "guong");
         EXPECT_NEAR(f.At("Level/Mirror_m")->transform().EulerAngles().z, 30, 0.01f);
         ASSERT_TRUE(f.At("Level/Receiver_r"));
         EXPECT_EQ(f.At("Level/Receiver_r")->tag, "pos");
         ExpectAt(f, "Level/Receiver_r", {8, 4});
       }},
      {"Handle",
       "mirror m x=5 y=4\nmirror n x=7 y=4\n"
       "handle h x=3 y=1 w=3 mirror=m mirror2=n angle=20",
       [](LevelKindsTest& f) {
         // The component is on a child named Handle, while the position checked below is that of
         // its parent.
         auto* handle = f.Part<TiaController>("Level/Handle_h/Handle");
         ASSERT_TRUE(handle);
         EXPECT_EQ(handle->angle, 20);
         EXPECT_TRUE(handle->guong == f.At("Level/Mirror_m"));
         EXPECT_TRUE(handle->guong2 == f.At("Level/Mirror_n"));
         // The entity's y is the floor height, and the object is placed 0.25 above it.
         ExpectAt(f, "Level/Handle_h", {3, 1.25f});  // resting on the floor
         ASSERT_TRUE(f.At("Level/Handle_h_Rail"));
       }},
      {"Updraft", "updraft u x=6 y=3",
       [](LevelKindsTest& f) {
         ASSERT_TRUE(f.Part<phanLuc>("Level/Updraft_u"));
         auto* area = f.Part<BoxCollider2D>("Level/Updraft_u");
         ASSERT_TRUE(area);
         // As a trigger the area detects bodies without blocking them, so a hero can enter it.
         EXPECT_TRUE(area->isTrigger);
       }},
      {"Freezable", "freezable w x=5 y=1 w=3",
       [](LevelKindsTest& f) {
         auto* water = f.Part<dongBang>("Level/Freezable_w");
         ASSERT_TRUE(water);
         EXPECT_EQ(f.At("Level/Freezable_w")->tag, "watter");
         GameObject* ice = f.At("Level/Freezable_w_Ice");
         ASSERT_TRUE(ice);
         EXPECT_TRUE(water->snow == ice);
         EXPECT_EQ(ice->tag, "freeze");
         EXPECT_FALSE(ice->activeSelf()) << "hidden until frozen";
         // Ice starts as a sliver and has to reach the full scale of 1 checked below; at 0.02 per
         // frame that takes about 49 frames.
         EXPECT_FLOAT_EQ(ice->transform().LocalScale().x, 0.02f);
         EXPECT_EQ(water->snowScaleMax, 1);
       }},
      {"Meltable", "meltable s x=5 y=1 w=2 h=2",
       [](LevelKindsTest& f) {
         auto* snow = f.Part<tanBang>("Level/Meltable_s");
         ASSERT_TRUE(snow);
         EXPECT_EQ(f.At("Level/Meltable_s")->tag, "snow");
         // The entity's y is the bottom edge and the object's position its centre: 1 + 2 / 2 = 2.
         ExpectAt(f, "Level/Meltable_s", {5, 2});  // standing on the floor
         GameObject* water = f.At("Level/Meltable_s_Water");
         ASSERT_TRUE(water);
         EXPECT_TRUE(snow->water == water);
         EXPECT_EQ(water->tag, "watter");
         EXPECT_FALSE(water->activeSelf()) << "hidden until melted";
       }},
      {"Scenery", "scenery a x=5 y=5 mode=parallax\nscenery c x=5 y=5",
       [](LevelKindsTest& f) {
         EXPECT_TRUE(f.Part<FollowUV>("Level/Scenery_a"));
         // The two modes exclude each other: parallax gets FollowUV alone, and an entity without a
         // mode gets ScrollUV.
         EXPECT_FALSE(f.Part<ScrollUV>("Level/Scenery_a"));
         EXPECT_TRUE(f.Part<ScrollUV>("Level/Scenery_c"));
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A level that fails to load ends the whole test, so the kinds after it are not checked; the
    // trace names the one that failed.
    ASSERT_TRUE(Load(kRoom, c.entities, c.name));
    c.check(*this);
  }
}

}  // namespace
}  // namespace ef
