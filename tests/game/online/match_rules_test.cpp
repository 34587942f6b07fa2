// Rules of the in-level match that hold on one device: the hold of both heroes, a
// diamond counted once whoever reports it, and what a peer's report may name.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody_2d.hpp"
#include "game/mechanics/doors_and_diamonds.hpp"
#include "game/online/kim_cuong_network.hpp"
#include "game/online/network_player_manager.hpp"
#include "tests/support/play_fixture.hpp"

namespace ef {
namespace {

class MatchRulesTest : public test::PlayFixture {
 protected:
  NetworkPlayerManager* Manager() { return FindObjectOfType<NetworkPlayerManager>(true); }
  float Gravity(GameObject* hero) { return hero->GetComponent<Rigidbody2D>()->gravityScale; }
};

TEST_F(MatchRulesTest, AHoldTakesTheHeroesGravityAndTheReleaseGivesBackWhatTheFirstHoldTook) {
  ASSERT_TRUE(Load("........\n.F..I.DE\n########\n"));
  Frames(2);
  NetworkPlayerManager* manager = Manager();
  ASSERT_NE(manager, nullptr) << "every level holds a match manager";
  const float start = Gravity(FireHero());
  ASSERT_GT(start, 0);
  // A partner leaving while a restart vote is open holds the heroes twice.
  for (int holds : {1, 2, 3}) {
    for (int i = 0; i < holds; ++i) manager->FreezeCharacter(true);
    EXPECT_EQ(Gravity(FireHero()), 0) << holds << " hold(s)";
    EXPECT_EQ(Gravity(IceHero()), 0) << holds << " hold(s)";
    manager->FreezeCharacter(false);
    EXPECT_EQ(Gravity(FireHero()), start) << holds << " hold(s), then a release";
    EXPECT_EQ(Gravity(IceHero()), start) << holds << " hold(s), then a release";
  }
}

TEST_F(MatchRulesTest, AnOnlineDiamondIsCountedOnceAndOnlyForTheHeroOfItsColour) {
  ASSERT_TRUE(Load("........\n.F.rrIDE\n########\n"));
  Frames(2);
  KCtext* counter = KCtext::textKC.get();
  ASSERT_NE(counter, nullptr);
  ASSERT_EQ(counter->kcRe, 2);
  auto* red = engine.CreateObject("DiamondRedNetwork")->AddComponent<KimCuongNetwork>();
  red->index = 1;
  struct Report {
    const char* what;
    int index;
    std::string tag;
    int redLeft;
  } reports[] = {
      {"ice touching a red diamond takes nothing", 1, "PlayerIce", 2},
      {"a colour code that names no diamond is dropped", 7, "Player", 2},
      {"a tag that names no hero is dropped", 1, "Box", 2},
      {"fire takes it", 1, "Player", 1},
      // Both devices see fire touch it, so the report comes twice.
      {"the second report of the same taking", 1, "Player", 1},
      {"the index argument does not decide, the diamond's own colour does", 0, "Player", 1},
  };
  for (const auto& r : reports) {
    red->DestroyNetwork(r.index, r.tag);
    EXPECT_EQ(counter->kcRe, r.redLeft) << r.what;
  }
}

TEST_F(MatchRulesTest, AForgottenSceneDiamondCompletesNoColour) {
  ASSERT_TRUE(Load("........\n.F.rbIDE\n########\n"));
  Frames(2);
  KCtext* counter = KCtext::textKC.get();
  ASSERT_NE(counter, nullptr);
  counter->ForgetKc(1);
  EXPECT_EQ(counter->kcRe, 0);
  EXPECT_FALSE(counter->redOK) << "only a taking completes a colour";
  EXPECT_EQ(counter->kcBl, 1);
}

}  // namespace
}  // namespace ef
