// Synthesizes the game's sounds into a folder (assets/sounds): blips for jump and
// click, a brighter two-note blip for starting a level, a coin-like chime for buying one, a chime for a
// diamond, a whoosh and hiss for a death, a grinding door, a rising arpeggio for the win, a chirp for each
// expression flashed above a hero, and calm 32-second
// loops in A minor at 90 beats a minute for the levels and the menu. Every sound is scaled to a quiet peak,
// so none clips.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apps/tools/soundgen/synth.hpp"

using soundgen::Midi;
using soundgen::Track;
using soundgen::Wave;

namespace {

constexpr float kBeat = 60.f / 90;  // seconds per beat at 90 bpm
constexpr float kLoopBeats = 48;    // 12 bars of 4 beats: 32 seconds

Track Jump() {
  Track t(0.2f);
  t.Sweep(0, 0.18f, 380, 760, 0.5f, Wave::Square);
  t.Sweep(0, 0.18f, 380, 760, 0.6f, Wave::Sine);
  t.Normalize(0.3f);
  return t;
}

Track Click() {
  Track t(0.07f);
  t.Note(0, 0.06f, 1200, 0.8f, Wave::Sine, 0.002f, 0.015f);
  t.Note(0, 0.04f, 600, 0.3f, Wave::Square, 0.002f, 0.01f);
  t.Normalize(0.25f);
  return t;
}

// Starting a level: the click's blip, then the same a fifth higher.
Track Start() {
  Track t(0.22f);
  t.Note(0, 0.08f, Midi(76), 0.7f, Wave::Sine, 0.002f, 0.03f);
  t.Note(0.09f, 0.12f, Midi(83), 0.7f, Wave::Sine, 0.002f, 0.06f);
  t.Note(0.09f, 0.1f, Midi(71), 0.25f, Wave::Square, 0.002f, 0.05f);
  t.Normalize(0.28f);
  return t;
}

// A level bought: three quick rising notes with a shimmer on top.
Track Unlock() {
  Track t(0.8f);
  const int notes[] = {81, 85, 88};
  for (int i = 0; i < 3; ++i) t.Note(i * 0.07f, 0.5f, Midi(notes[i]), 0.5f, Wave::Triangle, 0.003f, 0.2f);
  t.Note(0.21f, 0.5f, Midi(100), 0.15f, Wave::Sine, 0.01f, 0.3f);
  t.Normalize(0.3f);
  return t;
}

Track Diamond() {
  Track t(0.9f);
  for (auto [start, note] : {std::pair{0.f, 88}, std::pair{0.08f, 95}}) {
    t.Note(start, 0.8f, Midi(note), 0.6f, Wave::Sine, 0.003f, 0.25f);
    t.Note(start, 0.6f, Midi(note + 12), 0.2f, Wave::Sine, 0.003f, 0.12f);
  }
  t.Normalize(0.3f);
  return t;
}

Track Death() {
  Track t(0.85f);
  t.Noise(0, 0.8f, 1.f, 1200, 150, false);       // the whoosh falls
  t.Noise(0.1f, 0.7f, 0.35f, 3000, 3000, true);  // and hisses out
  t.Sweep(0, 0.7f, 220, 55, 0.5f, Wave::Sine);
  t.Normalize(0.35f);
  return t;
}

// The portcullis grinds up: a low rumble with a rising stone scrape and a clunk.
Track Door() {
  Track t(0.6f);
  t.Noise(0, 0.45f, 0.5f, 300, 900, false);
  t.Sweep(0, 0.45f, 70, 110, 0.5f, Wave::Triangle);
  t.Note(0.45f, 0.12f, 90, 0.7f, Wave::Sine, 0.002f, 0.08f);
  t.Normalize(0.3f);
  return t;
}

Track Win() {
  Track t(1.6f);
  const int notes[] = {57, 60, 64, 69, 72, 76};  // A minor, rising
  for (int i = 0; i < 6; ++i) t.Note(i * 0.11f, 0.5f, Midi(notes[i]), 0.5f, Wave::Triangle, 0.005f, 0.2f);
  for (int note : {69, 72, 76, 81}) t.Note(0.66f, 0.9f, Midi(note), 0.3f, Wave::Sine, 0.02f, 0.35f);
  t.Normalize(0.35f);
  return t;
}

// An expression's chirp: a short rising or falling two-note blip whose pitch and
// voice tell the expressions apart; the four arrows share one voice, pointing
// higher for up than for down.
Track Expression(int fromNote, int toNote, Wave voice) {
  Track t(0.32f);
  t.Note(0, 0.12f, Midi(fromNote), 0.6f, voice, 0.003f, 0.05f);
  t.Note(0.11f, 0.18f, Midi(toNote), 0.6f, voice, 0.003f, 0.1f);
  t.Note(0.11f, 0.16f, Midi(toNote + 12), 0.15f, Wave::Sine, 0.003f, 0.08f);
  t.Normalize(0.25f);
  return t;
}

Track Sigh() {
  Track t(0.45f);
  t.Sweep(0, 0.4f, 520, 300, 0.5f, Wave::Triangle);
  t.Noise(0, 0.35f, 0.15f, 2000, 800, true);
  t.Normalize(0.22f);
  return t;
}

// Chords of a loop, one a bar, as MIDI notes (root first).
using Progression = std::vector<std::vector<int>>;

Track Loop(const Progression& chords, int arpeggioStepsPerBeat, Wave lead) {
  Track t(kLoopBeats * kBeat);
  const float bar = 4 * kBeat;
  for (int b = 0; b < static_cast<int>(kLoopBeats / 4); ++b) {
    const auto& chord = chords[b % chords.size()];
    float start = b * bar;
    for (int note : chord) t.Note(start, bar, Midi(note), 0.12f, Wave::Sine, 0.6f);  // a soft pad
    for (int beat : {0, 2})
      t.Note(start + beat * kBeat, 2 * kBeat, Midi(chord[0] - 12), 0.25f, Wave::Triangle, 0.02f, 0.5f);
    int steps = 4 * arpeggioStepsPerBeat;
    float step = kBeat / arpeggioStepsPerBeat;
    for (int s = 0; s < steps; ++s) {
      int note = chord[(s * 2 + b) % chord.size()] + 12;
      t.Note(start + s * step, step * 1.8f, Midi(note), 0.14f, lead, 0.01f, 0.18f);
    }
  }
  t.Normalize(0.22f);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const Progression level = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};  // Am F C G
  const Progression menu = {{57, 60, 64}, {52, 55, 59}, {50, 53, 57}, {52, 56, 59}};   // Am Em Dm E
  const std::vector<std::pair<const char*, std::function<Track()>>> sounds = {
      {"jump", Jump},
      {"click", Click},
      {"start", Start},
      {"unlock", Unlock},
      {"diamond", Diamond},
      {"death", Death},
      {"win", Win},
      {"door", Door},
      {"expression_up", [] { return Expression(79, 86, Wave::Triangle); }},
      {"expression_right", [] { return Expression(76, 81, Wave::Triangle); }},
      {"expression_down", [] { return Expression(81, 72, Wave::Triangle); }},
      {"expression_left", [] { return Expression(81, 76, Wave::Triangle); }},
      {"expression_smile", [] { return Expression(76, 84, Wave::Sine); }},
      {"expression_laugh", [] { return Expression(84, 88, Wave::Square); }},
      {"expression_heart", [] { return Expression(72, 79, Wave::Sine); }},
      {"expression_wow", [] { return Expression(67, 91, Wave::Sine); }},
      {"expression_sad", Sigh},
      {"expression_angry", [] { return Expression(55, 50, Wave::Square); }},
      {"expression_cool", [] { return Expression(64, 71, Wave::Square); }},
      {"expression_thumbs", [] { return Expression(72, 84, Wave::Triangle); }},
      {"level_loop", [&] { return Loop(level, 2, Wave::Sine); }},
      {"menu_loop", [&] { return Loop(menu, 1, Wave::Triangle); }},
  };
  int failures = 0;
  for (const auto& [name, make] : sounds) {
    auto file = (folder / (std::string(name) + ".wav")).string();
    if (auto err = soundgen::WriteWav(file, make()); !err.empty()) {
      std::fprintf(stderr, "ERROR: %s\n", err.c_str());
      ++failures;
    } else {
      std::printf("%s\n", file.c_str());
    }
  }
  return failures ? 1 : 0;
}
