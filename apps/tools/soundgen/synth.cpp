/*
 * Builds sounds as float samples and writes them as WAV files. Notes and sweeps share one
 * oscillator loop, noise has its own, and both add onto the samples already there, so overlapping
 * sounds mix and their sum may go beyond 1. Normalize therefore belongs after the last sound is
 * added and before WriteWav, which cuts off whatever still exceeds the range.
 */
#include "apps/tools/soundgen/synth.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {
namespace {

constexpr float kTau = 6.28318530718f;

// Takes the phase in whole cycles, not radians, and uses only its fraction: 2.25 gives the same
// value as 0.25. The triangle starts at its peak: 1 at 0, -1 at 0.5.
float Shape(Wave wave, float phase) {
  float p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTau * p);
    case Wave::Square:
      return p < 0.5f ? 0.6f : -0.6f;  // softened: squares sound louder than sines
    case Wave::Triangle:
      return 4 * std::fabs(p - 0.5f) - 1;
  }
  return 0;
}

// Writes the low byte first whatever the machine's own byte order, as WAV requires; Put32 builds
// on it with the low half first.
void Put16(std::ofstream& out, std::uint16_t v) {
  out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8));
}
void Put32(std::ofstream& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

float Midi(int note) { return 440.f * std::pow(2.f, (note - 69) / 12.f); }

// The sample count is rounded down: 0.25 s at 22050 Hz is 5512 samples, all silent.
Track::Track(float seconds, int rate) : rate_(rate), samples_(static_cast<size_t>(seconds * rate), 0.f) {}

// The gain t seconds into a sound, the product of three factors: a linear rise over attack, a fall
// to about 37% after each decay seconds, and the release at the end. An attack or decay of 0
// leaves its factor at 1.
float Track::Envelope(float t, float length, float attack, float decay) const {
  float a = attack > 0 ? std::min(1.f, t / attack) : 1.f;
  // Every note fades out over its last 20 ms, so nothing clicks.
  float tail = std::min(1.f, (length - t) / 0.02f);
  float body = decay > 0 ? std::exp(-t / decay) : 1.f;
  return std::max(0.f, a * tail * body);
}

void Track::Note(float start, float length, float hertz, float amplitude, Wave wave, float attack,
                 float decay) {
  Add(start, length, hertz, hertz, amplitude, wave, attack, decay);
}

void Track::Sweep(float start, float length, float fromHz, float toHz, float amplitude, Wave wave) {
  Add(start, length, fromHz, toHz, amplitude, wave, 0.01f, 0);
}

void Track::Add(float start, float length, float fromHz, float toHz, float amplitude, Wave wave, float attack,
                float decay) {
  size_t first = static_cast<size_t>(start * rate_);
  size_t count = static_cast<size_t>(length * rate_);
  double phase = 0;
  // What runs past the end of the track is cut off, not an error.
  for (size_t i = first; i < samples_.size() && i < first + count; ++i) {
    float t = static_cast<float>(i - first) / rate_;
    // The frequency moves linearly: halfway through a sweep from 380 to 760 Hz it is 570.
    float hz = fromHz + (toHz - fromHz) * (t / length);
    samples_[i] += amplitude * Envelope(t, length, attack, decay) * Shape(wave, static_cast<float>(phase));
    // Summing the phase sample by sample keeps the wave continuous while the pitch changes.
    phase += hz / rate_;
  }
}

void Track::Noise(float start, float length, float amplitude, float fromCutoff, float toCutoff,
                  bool highPass) {
  size_t first = static_cast<size_t>(start * rate_);
  size_t count = static_cast<size_t>(length * rate_);
  float low = 0;
  for (size_t i = first; i < samples_.size() && i < first + count; ++i) {
    float t = static_cast<float>(i - first) / rate_;
    // The seed carries on between calls, so two noises in one track differ, yet each new track
    // starts from the same seed and the output is repeatable.
    seed_ = seed_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and map to -1 up to just under 1.
    float white = static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    float cutoff = fromCutoff + (toCutoff - fromCutoff) * (t / length);
    // The smoothing factor of a one-pole low-pass: a cutoff of 1200 Hz at 22050 Hz gives about
    // 0.29, and a higher cutoff lets low follow the noise faster.
    float k = 1 - std::exp(-kTau * cutoff / rate_);
    low += k * (white - low);
    // The high-pass is what remains once the low part is taken away.
    float v = highPass ? white - low : low;
    samples_[i] += amplitude * Envelope(t, length, 0.05f, length / 3) * v;
  }
}

void Track::Normalize(float peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
  // A silent track stays as it is; scaling it would divide by zero.
  if (loudest <= 0) return;
  for (float& s : samples_) s *= peak / loudest;
}

std::string WriteWav(const std::string& file, const Track& track) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return file + ": cannot be written";
  auto bytes = static_cast<std::uint32_t>(track.samples().size() * 2);
  out.write("RIFF", 4);
  // The size of all that follows this field: 36 header bytes plus the samples. One second at 22050
  // Hz has 44100 sample bytes, giving 44136.
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(track.rate()));
  Put32(out, static_cast<std::uint32_t>(track.rate() * 2));
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  for (float s : track.samples()) {
    // Clamping comes first because a value beyond 1 would not fit 16 bits; full scale is 32767
    // either way.
    auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767));
    Put16(out, static_cast<std::uint16_t>(v));
  }
  return out ? "" : file + ": write failed";
}

}  // namespace soundgen
