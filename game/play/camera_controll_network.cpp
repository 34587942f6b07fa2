/*
 * Moves the online camera a part of the way towards the player's hero on each physics step, and by
 * the pointer's movement when Dragging is called. The static dragging flag suspends the following.
 */
#include "game/play/camera_controll_network.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

namespace ef {

void cameraControllNetwork::Awake() {
  instance = this;
  dragging = false;
}

void cameraControllNetwork::FixedUpdate() {
  if (!player || dragging) return;
  Vec3 camera = transform().Position();
  Vec3 target = player->transform().Position();
  if (bounded) {
    // std::clamp needs low <= high; cameraControll sets bounded only when that holds on both axes.
    target.x = std::clamp(target.x, lowX, highX);
    target.y = std::clamp(target.y, lowY, highY);
  }
  Vec2 gap = target.xy() - camera.xy();
  // Within 0.1 units the camera rests.
  if (gap.Length() <= 0.1f) return;
  // Covers a share of the gap, so the camera slows as it nears: at a step of 0.02 s, 6.5 * 0.02 =
  // 0.13 of it.
  transform().SetPosition(camera + Vec3(gap) * smooth * Time::fixedDeltaTime);
}

void cameraControllNetwork::Dragging() {
  Vec2 delta{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
  // Negated, so the scene moves along with the pointer.
  transform().Translate(Vec3{-delta.x, -delta.y, 0} * speed * Time::deltaTime);
}

EF_STATIC_RESET(cameraControllNetwork) {
  cameraControllNetwork::instance = nullptr;
  cameraControllNetwork::dragging = false;
}

EF_COMPONENT(cameraControllNetwork) {
  t.Field("player", &cameraControllNetwork::player)
      .Field("speed", &cameraControllNetwork::speed)
      .Field("smooth", &cameraControllNetwork::smooth)
      .Field("bounded", &cameraControllNetwork::bounded)
      .Field("lowX", &cameraControllNetwork::lowX)
      .Field("highX", &cameraControllNetwork::highX)
      .Field("lowY", &cameraControllNetwork::lowY)
      .Field("highY", &cameraControllNetwork::highY)
      .Op("Dragging", &cameraControllNetwork::Dragging);
}

}  // namespace ef
