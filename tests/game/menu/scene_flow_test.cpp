/*
 * Checks the components that switch scenes, close panels, gate pointer input and mute sounds,
 * building each object in code instead of loading a level. The fixture registers a scene source
 * that answers for "next" alone, with an empty object list, so a finished switch shows up as the
 * active scene's name. Frames here last a sixtieth of a second, and the timing tests count them
 * against real or scaled time.
 */
#include "game/menu/scene_flow.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "game/menu/audio_control.hpp"
#include "tests/support/game_fixture.hpp"

namespace ef {
namespace {

class SceneFlowTest : public test::GameFixture {
 protected:
  SceneFlowTest() {
    engine.Scenes().SetBuildList({"splash", "lv0", "next"});
    engine.Scenes().AddSource(
        [](const std::string& name, std::string& file, std::string&) -> std::optional<nlohmann::json> {
          if (name != "next") return std::nullopt;
          file = name;
          return nlohmann::json{{"objects", nlohmann::json::array()}};
        });
  }
  bool MovedOn() const { return engine.ActiveSceneName() == "next"; }
};

TEST_F(SceneFlowTest, LoadingMovesOnAfterFiveRealSecondsEvenWhilePaused) {
  auto* loader = engine.CreateObject("Loading")->AddComponent<LoadingScenesControll>();
  loader->NextScenes = "next";
  Time::timeScale = 0;
  // 295 frames are 4.92 s and ten more make 5.08 s, so the switch has to fall between the two
  // checks.
  Frames(295);
  EXPECT_FALSE(MovedOn());
  Frames(10);
  EXPECT_TRUE(MovedOn()) << "five real seconds passed although the game is paused";
}

TEST_F(SceneFlowTest, LoadLevelAfterTimeCountsGameTime) {
  auto* loader = engine.CreateObject("Later")->AddComponent<LoadLevelAfterTime>();
  loader->delayBeforeLoading = 1;
  loader->sceneNameToLoad = "next";
  Time::timeScale = 0;
  // Two seconds of frames, twice the delay, pass at time scale 0; the 63 that follow are 1.05 s of
  // game time.
  Frames(120);
  EXPECT_FALSE(MovedOn()) << "paused game time does not count";
  Time::timeScale = 1;
  Frames(63);
  EXPECT_TRUE(MovedOn());
}

TEST_F(SceneFlowTest, APanelClosesWithItsParent) {
  auto* parent = engine.CreateObject("Menu");
  auto* panel = engine.CreateObject("Panel", parent);
  panel->AddComponent<OnPanelDisable>();
  Frames(1);
  parent->SetActive(false);
  // No frame runs between the two calls, so the panel has to shut itself while they are being
  // made.
  parent->SetActive(true);
  EXPECT_FALSE(panel->activeSelf()) << "the panel stays shut when its parent opens again";
}

TEST_F(SceneFlowTest, PicturesCatchThePointerOnlyWhileShown) {
  auto* go = engine.CreateObject("Hint");
  auto* image = go->AddComponent<Image>();
  auto* gate = go->AddComponent<IgnoreUiRaycastWhenInactive>();
  Frames(1);
  EXPECT_TRUE(image->raycastTarget);
  gate->SetEnabled(false);
  EXPECT_FALSE(image->raycastTarget);
}

TEST_F(SceneFlowTest, TheSoundSwitchGatesSoundsPlayedByName) {
  auto* backend = new SilentAudioBackend;
  AudioBackend::Set(std::unique_ptr<AudioBackend>(backend));
  auto* button = engine.CreateObject("Effects");
  // The button is inactive while it is put together, so both sprite names are set before switching
  // it on picks the picture to show.
  button->SetActive(false);
  auto* image = button->AddComponent<Image>();
  auto* toggle = button->AddComponent<buttongSoundControl>();
  toggle->sprOn = "ui/effects_on";
  toggle->sprOff = "ui/effects_off";
  button->SetActive(true);
  EXPECT_EQ(image->sprite, "ui/effects_on");
  toggle->ClickSound();
  EXPECT_FALSE(AudioControl::enbaleSound);
  EXPECT_EQ(image->sprite, "ui/effects_off");
  AudioControl::OpenSound("click");
  EXPECT_FALSE(AudioManager::IsPlaying("click"));
  // The second click also puts the static sound flag back to true.
  toggle->ClickSound();
  EXPECT_TRUE(AudioControl::enbaleSound);
  EXPECT_EQ(image->sprite, "ui/effects_on");
  AudioBackend::Set(nullptr);
}

}  // namespace
}  // namespace ef
