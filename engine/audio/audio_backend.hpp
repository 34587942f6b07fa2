#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ef {

// Where sound sources send their sounds. Headless runs and tests use the silent
// backend, which only remembers what it was asked to play; the game window plays
// through the mixer backend.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a sound from assets/sounds; returns a handle for Stop (0 when it cannot play).
  virtual int Play(const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(int handle) = 0;
  virtual bool IsPlaying(int handle) const = 0;
  // Pauses or resumes every sound at once.
  virtual void SetPaused(bool paused) = 0;

  static AudioBackend& Get();
  // Null goes back to the silent backend.
  static void Set(std::unique_ptr<AudioBackend> backend);
};

class SilentAudioBackend : public AudioBackend {
 public:
  struct Played {
    std::string clip;
    float volume;
    bool loop;
  };
  std::vector<Played> played;
  bool paused = false;

  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int handle) override;
  bool IsPlaying(int handle) const override;
  void SetPaused(bool p) override { paused = p; }

 private:
  std::vector<int> looping_;
};

}  // namespace ef
