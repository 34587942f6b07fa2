#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/system.hpp"
#include "engine/input/input.hpp"

namespace ef {

// Feeds the input state from SDL's events each frame: keyboard, mouse (touch arrives as
// mouse events), wheel, text typing and game controllers, whose buttons are the Pad
// keys; through them the d-pad and stick act as the arrow keys, A as jump (Up), B and
// Back as back (Escape) and Start as confirm (Return). Gamepads come and go while the
// game runs: each takes the lowest free pad number, and one unplugged lets go of what
// it held. Closing the window asks the application to quit. Other systems can watch
// the raw events.
class SdlInputFeed : public System {
 public:
  SdlInputFeed();
  ~SdlInputFeed() override;
  int Order() const override { return -950; }
  void BeginFrame() override;

  using EventWatcher = std::function<void(const SDL_Event&)>;
  void AddWatcher(EventWatcher watcher) { watchers_.push_back(std::move(watcher)); }

  // Exposed for tests, which push synthetic events.
  void Handle(const SDL_Event& event);
  // The pad number of an open controller by its joystick instance id; -1 if none.
  int PadOf(SDL_JoystickID id) const;

  // Adds controller descriptions in SDL's game controller database format (one per
  // line) to the ones SDL knows; the number added, or -1 with error set.
  static int AddMappingsFile(const std::filesystem::path& file, std::string& error);

 private:
  struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    int number;
    Vec2 stick;
    bool stickKeys[4] = {};
  };
  void HandleController(const SDL_Event& event);
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  Pad* Find(SDL_JoystickID id);
  int FreeNumber() const;
  static void StickToKeys(Pad& pad);

  std::vector<EventWatcher> watchers_;
  std::vector<Pad> pads_;
};

// The game's key for an SDL scancode; Key::Count when the game does not use it.
Key KeyFromScancode(SDL_Scancode code);

}  // namespace ef
