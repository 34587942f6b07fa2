#include "game/play/camera_controll.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "game/play/camera_controll_network.hpp"
#include "game/play/controls.hpp"
#include "game/play/input_manager.hpp"
#include "game/state/is_multiplayer.hpp"

namespace ef {
namespace {
constexpr int kUiLayer = 5;
constexpr float kFarApartX = 16, kFarApartY = 5;
}  // namespace

void cameraControll::Awake() {
  instance = this;
  if (!IsMultiplayer::Status) return;
  // Online the view follows the player's own hero, within the same bounds.
  auto* online = gameObject()->AddComponent<cameraControllNetwork>();
  online->bounded = lowX <= highX && lowY <= highY;
  online->lowX = lowX;
  online->highX = highX;
  online->lowY = lowY;
  online->highY = highY;
  SetEnabled(false);
}

GameObject* cameraControll::Driven() const { return InputManager::fire ? Pfire.get() : Pwater.get(); }

void cameraControll::Start() {
  Pfire = GameObject::FindWithTag("Player");
  Pwater = GameObject::FindWithTag("PlayerIce");
  cam = Camera::main();
  camDis = 10;
  if (Pfire && Pwater) {
    Vec3 driven = Driven()->transform().Position();
    targetCamPos = {driven.x, driven.y, transform().Position().z};
  }
}

void cameraControll::Update() {
  smoothing = MoveTowards(smoothing, 2, 0.03f);
  // A press can fall between two physics steps; keep it for the next one.
  if (Input::PointerDown()) pointerWentDown_ = true;
}

// Both heroes, or the driven one when they are too far apart to share the view; in
// together mode both players matter, so the view keeps between them.
void cameraControll::FrameHeroes(float z) {
  if (!Pfire || !Pwater) return;
  Vec3 f = Pfire->transform().Position(), i = Pwater->transform().Position();
  bool farApart = std::fabs(f.x - i.x) >= kFarApartX || std::fabs(f.y - i.y) >= kFarApartY;
  Vec3 target = farApart && !Controls::Together() ? Driven()->transform().Position() : (f + i) / 2;
  targetCamPos = {target.x, target.y, z};
}

Vec3 cameraControll::PointerWorld() const {
  Vec2 p = Input::PointerPosition();
  return cam ? cam->ScreenToWorldPoint({p.x, p.y, camDis}) : Vec3{};
}

void cameraControll::FixedUpdate() {
  if (!Pfire && !Pwater) return;
  EventSystem* events = EventSystem::current();
  selBtn = events ? events->selected() : nullptr;
  if (pointerWentDown_) {
    mouse1 = PointerWorld();
    pointerWentDown_ = false;
  }
  float z = transform().Position().z;
  if (Input::PointerHeld()) {
    if (!selBtn || selBtn->layer != kUiLayer) {
      mouse2 = PointerWorld();
      dir = (mouse2 - mouse1).xy();
      targetCamPos = {targetCamPos.x - dir.x, targetCamPos.y - dir.y, z};
    } else {
      FrameHeroes(z);
    }
  } else if (Input::LastDevice() != InputDevice::Pointer) {
    // Played with keys or a gamepad, the view keeps to the heroes; after a drag it
    // stays where the pointer left it.
    FrameHeroes(z);
  }
  targetCamPos.x = Clamp(targetCamPos.x, lowX, highX);
  targetCamPos.y = Clamp(targetCamPos.y, lowY, highY);
  transform().SetPosition(Vec3::Lerp(transform().Position(), targetCamPos, smoothing * Time::fixedDeltaTime));
}

EF_STATIC_RESET(cameraControll) { cameraControll::instance = nullptr; }

EF_COMPONENT(cameraControll) {
  t.Field("smoothing", &cameraControll::smoothing)
      .Field("lowX", &cameraControll::lowX)
      .Field("highX", &cameraControll::highX)
      .Field("lowY", &cameraControll::lowY)
      .Field("highY", &cameraControll::highY)
      .Field("camDis", &cameraControll::camDis)
      .Field("targetCamPos", &cameraControll::targetCamPos);
}

}  // namespace ef
