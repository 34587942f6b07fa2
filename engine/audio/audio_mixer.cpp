#include "engine/audio/audio_mixer.hpp"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/resources/assets.hpp"

namespace ef {
namespace {

constexpr int kChannels = 32;
constexpr int kRate = 22050;

// ALSA prints its own complaints on stderr when a machine has no sound card; the game
// says it once in its own words instead. SDL loads the same library later and finds
// the handler in place.
extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&IgnoreAlsaMessage);
}

bool OpenDevice() {
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0;
}

}  // namespace

struct AudioMixer::State {
  bool open = false;
  bool released = false;  // the device stays open, paused, for the process's next engine
  bool paused = false;
  std::map<std::string, Mix_Chunk*> clips;
  std::map<int, Voice> voices;
  std::vector<int> channelOwner = std::vector<int>(kChannels, 0);
  int nextVoice = 0;
};

AudioMixer::State& AudioMixer::S() {
  static State state;
  return state;
}

bool AudioMixer::Open(bool headless) {
  State& s = S();
  if (s.open) {
    if (std::exchange(s.released, false)) SDL_PauseAudio(0);
    return true;
  }
  if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  QuietAlsa();
  if (!OpenDevice()) {
    // Without a sound device the game plays on silently, sounds still timed as if heard.
    Log("no sound device ({}): the game plays silently", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenDevice()) {
      LogError("sound is off: not even the silent audio device opened: {}", Mix_GetError());
      return false;
    }
  }
  Mix_AllocateChannels(kChannels);
  s.open = true;
  return true;
}

void AudioMixer::Release() {
  State& s = S();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  // A paused device no longer calls into the mixer, so the process can end around it
  // without waiting on the device's thread, and the next engine only resumes it.
  SDL_PauseAudio(1);
  s.voices.clear();
  s.channelOwner.assign(kChannels, 0);
  s.paused = false;
  s.released = true;
}

void AudioMixer::Close() {
  State& s = S();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : s.clips)
    if (chunk) Mix_FreeChunk(chunk);
  s = State{};
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::IsOpen() { return S().open; }

Mix_Chunk* AudioMixer::Clip(const std::string& clip) {
  State& s = S();
  if (!s.open || clip.empty()) return nullptr;
  if (auto it = s.clips.find(clip); it != s.clips.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (auto file = FindAsset(clip, {"sounds"}, {".wav", ".ogg", ""})) {
    chunk = Mix_LoadWAV(file->string().c_str());
    if (!chunk) LogError("{}: not a sound: {}", file->string(), Mix_GetError());
  } else {
    LogError("sound \"{}\" not found under sounds/", clip);
  }
  s.clips[clip] = chunk;  // a missing clip is reported once
  return chunk;
}

float AudioMixer::ClipLength(const std::string& clip) {
  Mix_Chunk* chunk = Clip(clip);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&rate, &format, &channels)) return 0;
  int bytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  return static_cast<float>(chunk->alen) / static_cast<float>(bytes * rate);
}

int AudioMixer::Play(const std::string& clip, float volume, bool loop) {
  State& s = S();
  Mix_Chunk* chunk = Clip(clip);
  if (!chunk) return 0;
  // Channels are handed out by our own count, not by what the device happens to have
  // finished, so headless runs pick the same ones every time; with all in use the
  // oldest sound gives way.
  auto freeChannel = std::find(s.channelOwner.begin(), s.channelOwner.end(), 0);
  int channel = freeChannel != s.channelOwner.end() ? static_cast<int>(freeChannel - s.channelOwner.begin())
                                                    : s.voices.begin()->second.channel;
  Mix_HaltChannel(channel);
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    LogError("sound \"{}\" did not start: {}", clip, Mix_GetError());
    return 0;
  }
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
  if (s.paused) Mix_Pause(channel);
  int id = ++s.nextVoice;
  // A channel taken by a new sound no longer belongs to the voice that had it.
  if (int old = s.channelOwner[channel]) s.voices.erase(old);
  s.channelOwner[channel] = id;
  s.voices[id] = {clip, channel, ClipLength(clip), loop};
  return id;
}

void AudioMixer::Stop(int voice) {
  State& s = S();
  auto it = s.voices.find(voice);
  if (it == s.voices.end()) return;
  if (s.channelOwner[it->second.channel] == voice) {
    Mix_HaltChannel(it->second.channel);
    s.channelOwner[it->second.channel] = 0;
  }
  s.voices.erase(it);
}

bool AudioMixer::IsPlaying(int voice) { return S().voices.count(voice) > 0; }

void AudioMixer::SetVolume(int voice, float volume) {
  State& s = S();
  if (auto it = s.voices.find(voice); it != s.voices.end())
    Mix_Volume(it->second.channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void AudioMixer::StopClip(const std::string& clip) {
  std::vector<int> ids;
  for (const auto& [id, v] : S().voices)
    if (v.clip == clip) ids.push_back(id);
  for (int id : ids) Stop(id);
}

void AudioMixer::StopAll() {
  std::vector<int> ids;
  for (const auto& [id, v] : S().voices) ids.push_back(id);
  for (int id : ids) Stop(id);
}

void AudioMixer::SetPaused(bool paused) {
  State& s = S();
  s.paused = paused;
  if (!s.open) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

bool AudioMixer::Paused() { return S().paused; }

void AudioMixer::Advance(float seconds) {
  State& s = S();
  if (s.paused) return;
  for (auto it = s.voices.begin(); it != s.voices.end();) {
    Voice& v = it->second;
    if (v.loop || (v.left -= seconds) > 0) {
      ++it;
      continue;
    }
    if (s.channelOwner[v.channel] == it->first) s.channelOwner[v.channel] = 0;
    it = s.voices.erase(it);
  }
}

std::vector<std::string> AudioMixer::PlayingClips() {
  std::vector<std::string> clips;
  for (const auto& [id, v] : S().voices) clips.push_back(v.clip);
  return clips;
}

}  // namespace ef
