/*
 * Runs small text-map levels through the play fixture and checks how heroes die, walk, jump, ride
 * and revive. A map character in column c stands at about x = c + 0.5, and the bottom row fills y
 * = 0 to 1, so the expected positions can be read off the maps. The usual path is to load a map,
 * let some frames pass so the heroes settle, drive them by key or button, then read positions and
 * the controllers' static flags. Those statics outlive a level, so tests that loop over cases
 * reset them before each load. Input moves the driven hero, which is ice until
 * `InputManager::fire` is set.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/play/input_manager.hpp"
#include "game/play/touch_button.hpp"
#include "tests/support/play_fixture.hpp"

namespace ef {
namespace {

using HeroTest = test::PlayFixture;

// A floor, a wall on the right and the two doors; the heroes stand apart.
const char* kRoom =
    "..D.E......\n"
    ".F...I....#\n"
    "###########\n";

TEST_F(HeroTest, EachPoolKillsTheOtherElementAndPoisonKillsBoth) {
  // The six rows are the full table of two heroes against three pools: '~' spares ice, '^' spares
  // fire and '!' spares neither.
  struct Case {
    char hero, pool;
    bool dies;
  } cases[] = {{'F', '~', true},  {'F', '^', false}, {'F', '!', true},
               {'I', '~', false}, {'I', '^', true},  {'I', '!', true}};
  for (const auto& c : cases) {
    ResetStatics();
    Time::timeScale = 1;  // a fire death waits in its popup with time stopped
    char other = c.hero == 'F' ? 'I' : 'F';
    // The hero under test is in column 2, right above the single pool cell, so it meets the pool
    // without any key pressed. The other hero is in column 8 over plain rock.
    std::string rows =
        std::string("..") + c.hero + "....." + other + ".D.E\n" + "##" + c.pool + "##########\n";
    ASSERT_TRUE(Load(rows, std::string("Pool") + c.hero + c.pool));
    Frames(60);
    bool died = c.hero == 'F' ? FireController::Die : IceController::Die;
    EXPECT_EQ(died, c.dies) << c.hero << " on " << c.pool;
    // The hero on rock must live in every case, which shows that a death sets the flag of one hero
    // and not of both.
    bool otherDied = c.hero == 'F' ? IceController::Die : FireController::Die;
    EXPECT_FALSE(otherDied);
  }
}

TEST_F(HeroTest, LeftWinsOverRightAndAWallBlocksOnlyTowardIt) {
  ASSERT_TRUE(Load(kRoom));
  Frames(30);
  GameObject* ice = IceHero();  // the controls drive ice at the start
  float start = X(ice);
  Input::SetKey(Key::Right, true);
  Input::SetKey(Key::Left, true);
  Frames(20);
  Input::SetKey(Key::Right, false);
  Input::SetKey(Key::Left, false);
  Frames(1);
  EXPECT_LT(X(ice), start - 0.5f) << "both pressed walks left";
  EXPECT_FALSE(Ice()->faceRight);

  // At about 2.5 units a second, 150 frames cover some 6 units. The hero has about 5 to go from x
  // near 4.7, so it surely reaches the wall and pushes against it.
  Hold(Key::Right, 150);
  float atWall = X(ice);
  // The wall fills column 10, so its left face is at x = 10 and the hero's centre stops about 0.21
  // before it.
  EXPECT_NEAR(atWall, 10 - 0.21f, 0.05f);
  EXPECT_TRUE(Ice()->ObjCan) << "the wall blocks";
  Hold(Key::Right, 20);
  EXPECT_NEAR(X(ice), atWall, 0.01f) << "walking into the wall does nothing";
  Hold(Key::Left, 10);
  EXPECT_LT(X(ice), atWall - 0.2f);
  EXPECT_FALSE(Ice()->ObjCan) << "walking away clears the block";
}

TEST_F(HeroTest, WalkingOffALedgeKeepsOneJump) {
  ASSERT_TRUE(
      Load(".I....\n"
           "###...\n"
           "......\n"
           "F.D.E.\n"
           "######\n"));
  Frames(30);
  Hold(Key::Right, 40);  // off the ledge, into the air
  // The lower floor's top is at y = 1 and a standing hero's centre is about 0.44 above its floor.
  // Being over 1.5 proves the hero is still falling; had it landed, the jump below would be an
  // ordinary one.
  ASSERT_GT(IceHero()->transform().Position().y, 1.5f);
  EXPECT_TRUE(Ice()->ground) << "leaving the ledge does not clear ground";
  Input::SetKey(Key::Up, true);
  Frames(1);
  auto* body = IceHero()->GetComponent<Rigidbody2D>();
  EXPECT_GT(body->velocity.y, 6.f) << "one jump in the air";
  // Ten frames of gravity bring the jump's speed under 6. A second jump in that time would have
  // lifted it above 6 again.
  Frames(10);
  EXPECT_LT(body->velocity.y, 6.f) << "and no second one while Up stays held";
  Input::SetKey(Key::Up, false);
}

TEST_F(HeroTest, SnowAndFrozenWaterSlowAndStopJumps) {
  struct Case {
    char hero, surface;
    float speed;
  } cases[] = {{'F', 's', 5}, {'I', 's', 1}, {'F', 'i', 5}, {'I', 'i', 1}};
  for (const auto& c : cases) {
    ResetStatics();
    Time::timeScale = 1;
    char other = c.hero == 'F' ? 'I' : 'F';
    // The hero starts in column 1 on a patch that covers columns 1 and 2, so it touches the
    // surface from the start and has left it once x is past 3.
    std::string rows =
        std::string(".") + c.hero + "...." + other + ".D.E\n" + "#" + c.surface + c.surface + "#########\n";
    ASSERT_TRUE(Load(rows, std::string("Snow") + c.hero + c.surface));
    // Set after the load, because a level starts with ice driven.
    InputManager::fire = c.hero == 'F';
    Frames(30);
    HeroController* hero = c.hero == 'F' ? static_cast<HeroController*>(Fire()) : Ice();
    bool& canJump = c.hero == 'F' ? FireController::canJump : IceController::canJump;
    EXPECT_FLOAT_EQ(hero->playerSpeed, c.speed) << c.hero << c.surface;
    EXPECT_FALSE(canJump);
    // Ice at speed 1 gets five times the frames of fire at speed 5, so both cover a similar
    // distance and clear the patch.
    Hold(Key::Right, c.hero == 'F' ? 40 : 200);
    Frames(5);
    EXPECT_GT(X(hero->gameObject()), 3.2f) << "walked off the patch";
    EXPECT_FLOAT_EQ(hero->playerSpeed, 3);
    EXPECT_TRUE(canJump);
  }
}

TEST_F(HeroTest, TheJumpButtonJumpsOncePerPressTheUpKeyAtEveryLanding) {
  ASSERT_TRUE(Load(kRoom));
  Frames(30);
  auto* button = GameObject::Find("CanvasController/ButtonW")->GetComponent<touchButton>();
  auto* body = IceHero()->GetComponent<Rigidbody2D>();
  // Counts the frames where the upward speed passes 6 from below. A jump that stays above 6 for
  // several frames therefore counts once. The 240 held frames are long enough for several
  // landings, and the 90 after the release let the hero come to rest before the next count.
  auto countJumps = [&](auto&& hold, auto&& release) {
    int jumps = 0;
    float last = 0;
    hold();
    for (int i = 0; i < 240; ++i) {
      Frames(1);
      if (body->velocity.y > 6.f && last <= 6.f) ++jumps;
      last = body->velocity.y;
    }
    release();
    Frames(90);
    return jumps;
  };
  EXPECT_EQ(countJumps([&] { button->PressDown(); }, [&] { button->Release(); }), 1);
  // The key is held just as long as the button was, so the different counts come from the kind of
  // input and not from the time.
  EXPECT_GE(countJumps([&] { Input::SetKey(Key::Up, true); }, [&] { Input::SetKey(Key::Up, false); }), 3);
}

TEST_F(HeroTest, AMovingPlatformCarriesItsRiderWhoKeepsItsSizeOffIt) {
  ASSERT_TRUE(
      Load("..........\n"
           "..........\n"
           "F...I.D.E.\n"
           "##########\n"));
  Frames(10);
  GameObject* platform = engine.CreateObject("Platform");
  platform->transform().SetPosition({4.5f, 2.2f, 0});
  // The uneven scale matters: as a child of this platform the hero has a local scale relative to 2
  // by 0.5, so a detach that left that scale as it was would stretch the hero.
  platform->transform().SetLocalScale({2, 0.5f, 1});
  auto* body = platform->AddComponent<Rigidbody2D>();
  body->SetBodyType(BodyType::Kinematic);
  platform->AddComponent<BoxCollider2D>();
  Place(IceHero(), {4.5f, 3.2f});
  Frames(30);
  ASSERT_EQ(IceHero()->Parent(), platform) << "landing makes the hero a child of what it stands on";
  body->SetVelocity({1, 0});
  Frames(60);
  EXPECT_NEAR(X(IceHero()), 5.5f, 0.1f) << "carried one unit in one second";
  body->SetVelocity({0, 0});
  Input::SetKey(Key::Up, true);
  Frames(2);
  Input::SetKey(Key::Up, false);
  EXPECT_EQ(IceHero()->Parent(), nullptr) << "a jump detaches";
  Frames(1);
  Vec3 scale = IceHero()->transform().LocalScale();
  // Only the size of the x scale is compared, so its sign may be either.
  EXPECT_FLOAT_EQ(std::fabs(scale.x), 0.25f);
  EXPECT_FLOAT_EQ(scale.y, 0.25f);
}

// The ramp is in column 9 and leads from the floor at y = 1 to the one at y = 2. In 240 frames the
// hero walks about 10 units, from x = 3.5 to beyond 11. On top its centre is at 2 + 0.44, the same
// height above the floor as below.
TEST_F(HeroTest, HeroesWalkUpAndDownRamps) {
  ASSERT_TRUE(
      Load("..........D.E..\n"
           ".F.I...../######\n"
           "################\n"));
  Frames(20);
  Hold(Key::Right, 240);
  EXPECT_GT(X(IceHero()), 11) << "up the ramp onto the upper floor";
  EXPECT_NEAR(IceHero()->transform().Position().y, 2.44f, 0.05f);
  EXPECT_FALSE(Ice()->ObjCan) << "a ramp is not a wall";
  Hold(Key::Left, 240);
  EXPECT_LT(X(IceHero()), 6) << "and back down";
}

TEST_F(HeroTest, TheRevivePointIsOneUnitAboveTheLastAcceptedGround) {
  ASSERT_TRUE(
      Load(".F...I.D.E\n"
           "####~~####\n"));
  Frames(30);
  // The floor's top is at y = 1, so the stored point has y = 2. The water starts at x = 4, which
  // is why the later check wants x below 4.
  Vec3 hs = Fire()->hs;
  EXPECT_NEAR(hs.y, 2, 0.05f) << "one above the floor top";
  InputManager::fire = true;
  Hold(Key::Right, 90);  // into the water: fire dies there
  ASSERT_TRUE(FireController::Die);
  EXPECT_LT(Fire()->hs.x, 4) << "the water never becomes the revive point";
}

TEST_F(HeroTest, AHeroThatOnlyStoodOnABoxWalksOffItAndRevivesWhereItStood) {
  ASSERT_TRUE(
      Load("..F.......D.E\n"
           "..X.......I..\n"
           "###~~~~~~~###\n"));
  Frames(30);
  // Kept before the walk, as the box is the only ground fire has touched by then and its revived
  // position is compared with this one.
  Vec3 stood = FireHero()->transform().Position();
  InputManager::fire = true;
  Hold(Key::Right, 90);  // off the box into the water: it can walk there too
  ASSERT_TRUE(FireController::Die);
  // Called directly, without the popup. The position is read with no frame in between, so the call
  // itself must move the hero.
  Fire()->hoisinh();
  Vec3 revived = FireHero()->transform().Position();
  EXPECT_NEAR(revived.x, stood.x, 0.75f) << "on the box, where it last stood";
  EXPECT_NEAR(revived.y, stood.y, 0.5f) << "not at the origin";
}

}  // namespace
}  // namespace ef
