#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace ef {

// Plays a clip from assets/sounds on its object: once or looping, at its volume;
// with playOnAwake it starts whenever the object becomes active. It stops when the
// object is deactivated or destroyed. Sound is not placed in space.
class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;

  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays another clip once over whatever this source plays.
  void PlayOneShot(const std::string& otherClip);
  void SetVolume(float value);
  // A one-off sound that is nobody's: it plays to its end.
  static void PlayClipAtPoint(const std::string& clip, Vec3 position, float volume = 1);

  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  int voice_ = 0;
};

}  // namespace ef
