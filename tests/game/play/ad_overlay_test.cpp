/*
 * Plays the simulated rewarded video through AdBridge with game time stopped, once left to run out
 * and once closed after 60 frames. The callback has to arrive exactly once with the right verdict,
 * and the overlay object has to be gone afterwards.
 */
#include "game/ads/ad_overlay.hpp"

#include <gtest/gtest.h>

#include "game/ads/ad_bridge.hpp"
#include "game/ads/simulated_ad_host.hpp"
#include "tests/support/play_fixture.hpp"

namespace ef {
namespace {

using AdOverlayTest = test::PlayFixture;

// The desktop's rewarded video counts down in real time, even with the game paused.
TEST_F(AdOverlayTest, WatchedToTheEndRewardsAndClosedEarlyDoesNot) {
  AdBridge::SetHost(std::make_unique<SimulatedAdHost>());
  struct Case {
    int framesBeforeClose;  // -1: never closed
    bool watched;
  } cases[] = {{-1, true}, {60, false}};
  for (const auto& c : cases) {
    Time::timeScale = 0;
    int calls = 0;
    bool result = false;
    AdBridge::ShowVideo("Revive", [&](bool watched) {
      ++calls;
      result = watched;
    });
    auto* overlay = FindObjectOfType<AdOverlay>();
    ASSERT_TRUE(overlay);
    if (c.framesBeforeClose >= 0) {
      Frames(c.framesBeforeClose);
      overlay->Close();
    }
    // Long enough for an untouched video to end; after an early close, the same frames would
    // expose a second callback.
    Frames(360);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, c.watched);
    EXPECT_FALSE(FindObjectOfType<AdOverlay>()) << "the overlay goes away";
  }
  Time::timeScale = 1;
  AdBridge::SetHost(nullptr);
}

}  // namespace
}  // namespace ef
