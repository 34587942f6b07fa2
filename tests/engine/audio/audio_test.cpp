/*
 * Exercises sound sources, the named-sound manager and the mixer by stepping an engine with audio
 * installed in frames of 1/60 s. The fixture sets the asset root, installs audio and requires an
 * open mixer before a test goes on. Clip ends are reached by counting frames, so the frame numbers
 * in the tests depend on the length of the jump clip. The device test makes its own engines,
 * because it looks at what one engine leaves for the next.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_manager.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/assets.hpp"

namespace ef {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAssetRoot(EF_TEST_ASSETS);
    system = InstallAudio(engine, true);
    ASSERT_TRUE(AudioMixer::IsOpen());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
  }
  // Makes a source on a new object that stays silent until the test calls Play; playOnAwake is
  // turned off so that no frame starts it.
  AudioSource* Source(const std::string& clip, bool loop = false) {
    auto* s = engine.CreateObject("audio")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = clip;
    s->loop = loop;
    return s;
  }

  Engine engine;
  AudioSystem* system = nullptr;
};

// The jump blip lasts 0.2 s: 12 frames.
TEST_F(AudioTest, SourcesPlayToTheEndOfTheirClipOrLoopUntilStopped) {
  EXPECT_NEAR(AudioMixer::ClipLength("jump"), 0.2f, 0.01f);
  auto* once = Source("jump");
  auto* looped = Source("jump", true);
  once->Play();
  looped->Play();
  // 6 frames are 0.1 s, half of the clip. The 7 that follow make 13, about 0.217 s and just past
  // its end.
  Frames(6);
  EXPECT_TRUE(once->isPlaying());
  Frames(7);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looped->isPlaying());
  looped->Stop();
  EXPECT_FALSE(looped->isPlaying());
}

// An engine that ends leaves the device paused, not closed (closing waits on its
// thread); the next engine plays on it from a clean start.
TEST(AudioDeviceTest, TheNextEngineResumesTheDeviceTheLastOneLeft) {
  SetAssetRoot(EF_TEST_ASSETS);
  // The engine is destroyed at the end of each round while its sound still loops and the pause is
  // on. The checks at the top of the second round then show that neither carries over.
  for (int round = 0; round < 2; ++round) {
    Engine engine;
    InstallAudio(engine, true);
    ASSERT_TRUE(AudioMixer::IsOpen()) << "round " << round;
    EXPECT_FALSE(AudioMixer::Paused()) << "round " << round;
    EXPECT_TRUE(AudioMixer::PlayingClips().empty()) << "round " << round << ": nothing left from before";
    auto* source = engine.CreateObject("audio")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = "jump";
    source->loop = true;
    source->Play();
    AudioListener::SetPause(true);
    engine.Frame(1.f / 60);
    EXPECT_TRUE(source->isPlaying()) << "round " << round;
  }
}

TEST_F(AudioTest, PauseHoldsEverySoundWhereItIs) {
  auto* s = Source("jump");
  s->Play();
  AudioListener::SetPause(true);
  // 30 frames are 0.5 s, more than twice the clip's length, so a pause that let the clip run on
  // would show here.
  Frames(30);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(system->DumpState()["paused"], true);
  AudioListener::SetPause(false);
  Frames(13);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, TheManagerStopsEveryInstanceOfANamedSound) {
  AudioManager::Play("click");
  AudioManager::Play("click");
  AudioManager::Play("diamond");
  // Playing "click" twice gives two instances beside "diamond", so the one Stop below has two to
  // end.
  EXPECT_EQ(system->DumpState()["playing"].size(), 3u);
  AudioManager::Stop("click");
  EXPECT_FALSE(AudioManager::IsPlaying("click"));
  EXPECT_TRUE(AudioManager::IsPlaying("diamond"));
  AudioManager::StopAll();
  EXPECT_FALSE(AudioManager::IsPlaying("diamond"));
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObjectAndDeactivationStops) {
  GameObject* go = engine.CreateObject("music");
  // The object is inactive while the component is added, so clip and loop are in place by the time
  // activation starts the sound.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = "level_loop";
  s->loop = true;
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, AMissingClipIsReportedOnceAndPlaysNothing) {
  int errors = 0;
  // The sink adds 1 for each line holding this message; two Play calls on the same missing clip
  // must produce one.
  SetLogSink(
      [&](std::string_view line) { errors += line.find("sound \"nope\" not found") != std::string::npos; });
  auto* s = Source("nope");
  s->Play();
  s->Play();
  // The sink refers to a local variable, so it has to be removed before the test returns.
  SetLogSink(nullptr);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace ef
