#include "engine/input/sdl_input_feed.hpp"

#include <cmath>

#include "engine/core/application.hpp"

namespace ef {
namespace {

constexpr float kStickDead = 0.2f;
constexpr float kStickAsKey = 0.5f;

Key KeyFromControllerButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::PadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y:
      return Key::PadY;
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::PadStart;
    default:
      return Key::Count;
  }
}

float StickValue(Sint16 raw) {
  float v = raw / 32767.f;
  if (v < -1) v = -1;
  return std::fabs(v) < kStickDead ? 0.f : v;
}

}  // namespace

Key KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  switch (code) {
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_F11:
      return Key::F11;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    default:
      return Key::Count;
  }
}

SdlInputFeed::SdlInputFeed() { SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS); }

SdlInputFeed::~SdlInputFeed() {
  for (auto* c : controllers_) SDL_GameControllerClose(c);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void SdlInputFeed::BeginFrame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void SdlInputFeed::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (Key k = KeyFromScancode(event.key.keysym.scancode); k != Key::Count && !event.key.repeat)
        Input::SetKey(k, event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      Input::AddText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      Input::SetPointer({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT)
        Input::SetPointer({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                          event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL:
      Input::AddScroll(event.wheel.preciseY);
      break;
    default:
      HandleController(event);
      break;
  }
  for (auto& watcher : watchers_) watcher(event);
}

void SdlInputFeed::HandleController(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (auto* c = SDL_GameControllerOpen(event.cdevice.which)) controllers_.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&](SDL_GameController* c) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != event.cdevice.which) return false;
        SDL_GameControllerClose(c);
        return true;
      });
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Key k = KeyFromControllerButton(event.cbutton.button); k != Key::Count)
        Input::SetKey(k, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = StickValue(event.caxis.value);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -StickValue(event.caxis.value);
      Input::SetGamepadStick(stick_);
      StickToKeys(stick_);
      break;
    default:
      break;
  }
}

// A stick pushed past half way holds the matching d-pad button, so controls and menus
// that read keys work with the stick as well.
void SdlInputFeed::StickToKeys(Vec2 stick) {
  const Key keys[4] = {Key::PadLeft, Key::PadRight, Key::PadDown, Key::PadUp};
  const bool pushed[4] = {stick.x<-kStickAsKey, stick.x> kStickAsKey,
                          stick.y<-kStickAsKey, stick.y> kStickAsKey};
  for (int i = 0; i < 4; ++i) {
    if (pushed[i] == stickKeys_[i]) continue;
    stickKeys_[i] = pushed[i];
    Input::SetKey(keys[i], pushed[i]);
  }
}

}  // namespace ef
