#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "engine/core/system.hpp"
#include "engine/input/input.hpp"

namespace ef {

// Feeds the input state from SDL's events each frame: keyboard, mouse (touch arrives as
// mouse events), wheel, text typing and game controllers, whose buttons are the Pad
// keys; through them the d-pad and stick act as the arrow keys, A as jump (Up), B and
// Back as back (Escape) and Start as confirm (Return). Closing the
// window asks the application to quit. Other systems can watch the raw events.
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

 private:
  void HandleController(const SDL_Event& event);
  void StickToKeys(Vec2 stick);

  std::vector<EventWatcher> watchers_;
  std::vector<SDL_GameController*> controllers_;
  Vec2 stick_;
  bool stickKeys_[4] = {};
};

// The game's key for an SDL scancode; Key::Count when the game does not use it.
Key KeyFromScancode(SDL_Scancode code);

}  // namespace ef
