/*
 * Drains SDL's event queue each frame and turns the events into calls on Input. Handle deals with
 * quit, keyboard, text and mouse events itself, leaves the rest to HandleController, then shows
 * the event to the watchers. The entries in pads_ tie SDL's instance ids to the game's pad
 * numbers: Find adds an entry, Open attaches a controller handle to it, and Close lets go of its
 * buttons and frees its number. The feed owns the handles, and an entry may lack one.
 */
#include "engine/input/sdl_input_feed.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"

namespace ef {
namespace {

// Smaller deflections read as 0, so a stick at rest does not drift.
constexpr float kStickDead = 0.2f;
constexpr float kStickAsKey = 0.5f;

// Key::Count stands for a button the game does not use; HandleController drops it.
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
  // Sint16 reaches down to -32768, which gives slightly less than -1, so only that side needs a
  // clamp.
  float v = raw / 32767.f;
  if (v < -1) v = -1;
  return std::fabs(v) < kStickDead ? 0.f : v;
}

}  // namespace

Key KeyFromScancode(SDL_Scancode code) {
  // SDL numbers A to Z in a row, so the offset carries over as long as Key lists its letters in
  // the same order.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  // SDL puts 0 after 9, so the run covers 1 to 9 and 0 is handled in the switch.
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
    // Android's back button arrives as this code.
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
    case SDL_SCANCODE_PAGEUP:
      return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return Key::PageDown;
    default:
      return Key::Count;
  }
}

// SDL counts the starts of each subsystem, so this call needs its matching quit in the destructor.
SdlInputFeed::SdlInputFeed() { SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS); }

SdlInputFeed::~SdlInputFeed() {
  // Controllers are closed while their subsystem still runs. An entry that Find made from an event
  // alone has no handle.
  for (auto& p : pads_)
    if (p.controller) SDL_GameControllerClose(p.controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

int SdlInputFeed::AddMappingsFile(const std::filesystem::path& file, std::string& error) {
  int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
  if (added < 0) error = file.string() + ": " + SDL_GetError();
  return added;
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
      // Repeats are dropped, so a key held down is sent as one press.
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
      // The button event carries its own position, so a press lands in the right place even when
      // no motion came before it.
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
  // Watchers see each event after Input has been updated, including events that changed nothing
  // there.
  for (auto& watcher : watchers_) watcher(event);
}

// The lowest number no pad holds: with 0 and 2 taken it gives 1. When all are taken it gives
// kMaxGamepads, so the caller must check the range.
int SdlInputFeed::FreeNumber() const {
  int number = 0;
  while (std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.number == number; })) ++number;
  return number;
}

// A pad heard from before it was opened (events queued ahead of its arrival, or
// made up by a test) still plays, under the next free number.
SdlInputFeed::Pad* SdlInputFeed::Find(SDL_JoystickID id) {
  for (auto& p : pads_)
    if (p.id == id) return &p;
  // Adding an entry can move the others in memory, so a Pad pointer must not be kept across
  // another Find.
  if (int number = FreeNumber(); number < kMaxGamepads)
    return &pads_.emplace_back(Pad{nullptr, id, number, {}});
  return nullptr;
}

// Unlike Find, this adds no entry for an unknown id.
int SdlInputFeed::PadOf(SDL_JoystickID id) const {
  for (const auto& p : pads_)
    if (p.id == id) return p.number;
  return -1;
}

// SDL's added event carries a device index, while its other controller events carry the instance
// id, so the id has to be asked for after opening.
void SdlInputFeed::Open(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // SDL reports the pads present at start as added too; a pad is opened once.
  Pad* pad = Find(id);
  // SDL counts opens of the same controller, so closing here gives back only the extra one. With
  // no free number the new handle is closed as well.
  if (!pad || pad->controller) {
    SDL_GameControllerClose(c);
    return;
  }
  pad->controller = c;
}

void SdlInputFeed::Close(SDL_JoystickID id) {
  std::erase_if(pads_, [&](Pad& p) {
    if (p.id != id) return false;
    // Comes while the number still belongs to this pad; once the entry is gone, FreeNumber can
    // hand it to another.
    Input::ReleasePad(p.number);
    if (p.controller) SDL_GameControllerClose(p.controller);
    return true;
  });
}

void SdlInputFeed::HandleController(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Key k = KeyFromControllerButton(event.cbutton.button); k != Key::Count)
        if (Pad* p = Find(event.cbutton.which))
          Input::SetPadButton(p->number, k, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* p = Find(event.caxis.which)) {
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) p->stick.x = StickValue(event.caxis.value);
        // SDL's y grows downwards and the game's upwards, hence the minus.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) p->stick.y = -StickValue(event.caxis.value);
        // The stick carries no pad number, so the pad that moved last sets it.
        Input::SetGamepadStick(p->stick);
        StickToKeys(*p);
      }
      break;
    default:
      break;
  }
}

// A stick pushed past half way holds the matching d-pad button, so controls and menus
// that read keys work with the stick as well.
void SdlInputFeed::StickToKeys(Pad& pad) {
  // The order must match pushed below. A diagonal can hold two keys at once.
  const Key keys[4] = {Key::PadLeft, Key::PadRight, Key::PadDown, Key::PadUp};
  Vec2 stick = pad.stick;
  const bool pushed[4] = {stick.x<-kStickAsKey, stick.x> kStickAsKey,
                          stick.y<-kStickAsKey, stick.y> kStickAsKey};
  for (int i = 0; i < 4; ++i) {
    // Only changes are sent, so small movements near the middle do not release a d-pad button held
    // by hand.
    if (pushed[i] == pad.stickKeys[i]) continue;
    pad.stickKeys[i] = pushed[i];
    Input::SetPadButton(pad.number, keys[i], pushed[i]);
  }
}

}  // namespace ef
