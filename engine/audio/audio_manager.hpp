#pragma once

#include <string>

namespace ef {

// Plays and stops sounds by name ("click" is sounds/click.wav), for code that has no
// sound source of its own.
class AudioManager {
 public:
  static void Play(const std::string& name, float volume = 1);
  // Stops every playing instance of the named sound.
  static void Stop(const std::string& name);
  static void StopAll();
  static bool IsPlaying(const std::string& name);
};

// The pause of all sound of the application (what the menu's sound button toggles).
class AudioListener {
 public:
  static void SetPause(bool paused);
  static bool pause();
};

}  // namespace ef
