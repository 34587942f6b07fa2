#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

enum class Wave { Sine, Square, Triangle };

// A mono sound being built: notes and noise are added into it, then it is scaled to a
// quiet peak and written as 16-bit WAV.
class Track {
 public:
  Track(float seconds, int rate = 22050);

  // A note from `start` for `length` seconds with a short attack and a decay to silence
  // (an exponential fall when decay > 0, otherwise a linear release at the end).
  void Note(float start, float length, float hertz, float amplitude, Wave wave, float attack = 0.01f,
            float decay = 0);
  // A note whose pitch slides from one frequency to another.
  void Sweep(float start, float length, float fromHz, float toHz, float amplitude, Wave wave);
  // Noise through a low-pass filter whose cutoff slides (a whoosh) or a high-pass (a hiss).
  void Noise(float start, float length, float amplitude, float fromCutoffHz, float toCutoffHz, bool highPass);
  // Scales the whole track so its loudest sample is `peak` (0..1).
  void Normalize(float peak);

  const std::vector<float>& samples() const { return samples_; }
  int rate() const { return rate_; }

 private:
  float Envelope(float t, float length, float attack, float decay) const;
  void Add(float start, float length, float fromHz, float toHz, float amplitude, Wave wave, float attack,
           float decay);

  int rate_;
  std::vector<float> samples_;
  std::uint32_t seed_ = 12345;
};

// The frequency of a note: 69 is A4 (440 Hz).
float Midi(int note);

// Writes 16-bit mono PCM; returns "" or what went wrong.
std::string WriteWav(const std::string& file, const Track& track);

}  // namespace soundgen
