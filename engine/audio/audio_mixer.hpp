#pragma once

#include <SDL2/SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

namespace ef {

// The sound device and every sound playing on it. Clips are WAV or OGG files under
// assets/sounds, by name without extension ("jump"). How long a sound has to run is
// counted from the frame times, so headless runs (on SDL's silent "dummy" device) say
// the same thing every time about what is playing.
class AudioMixer {
 public:
  // Opens the device; headless runs use the silent one. Failing leaves the game
  // silent, with the reason logged once.
  static bool Open(bool headless);
  static void Close();
  // At the end of the run: silences the device and leaves closing it to the process's
  // exit, so quitting never waits for the sound thread to wind down.
  static void Release();
  static bool IsOpen();

  // Starts a clip; returns the voice's id, or 0 when it cannot play.
  static int Play(const std::string& clip, float volume, bool loop);
  static void Stop(int voice);
  static bool IsPlaying(int voice);
  static void SetVolume(int voice, float volume);
  static void StopClip(const std::string& clip);
  static void StopAll();
  // Pauses and resumes every sound at once.
  static void SetPaused(bool paused);
  static bool Paused();

  // Counts down the playing sounds by the frame's unscaled time.
  static void Advance(float seconds);
  static std::vector<std::string> PlayingClips();
  // The clip's length in seconds; 0 when it is missing.
  static float ClipLength(const std::string& clip);

 private:
  struct Voice {
    std::string clip;
    int channel = -1;
    float left = 0;
    bool loop = false;
  };
  struct State;
  static State& S();
  static Mix_Chunk* Clip(const std::string& clip);
};

}  // namespace ef
