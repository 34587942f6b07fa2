/*
 * Holds small components for backgrounds, rotation, steering, material vectors and animation
 * callbacks. The moving ones work out their change afresh in each Update from the transform, clock
 * or input. ShaderProperties stores named vectors, and DirectionHandler looks one up on the same
 * object and writes a direction into it every frame.
 */
#include "game/mechanics/scenery.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/renderer_2d.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace ef {

void FollowUV::Update() {
  auto* sprite = gameObject()->GetComponent<SpriteRenderer>();
  if (!sprite || parralax == 0) return;
  Vec3 p = transform().Position(), s = transform().LocalScale();
  if (s.x == 0 || s.y == 0) return;
  // At x 8, scale 4 and parralax 2 the offset is 1; a parralax of 4 halves it to 0.5.
  sprite->textureOffset = {p.x / s.x / parralax, p.y / s.y / parralax};
}

EF_COMPONENT(FollowUV) { t.Field("parralax", &FollowUV::parralax); }

void ScrollUV::Update() {
  // Adds a tenth of a unit per second to the present offset, so one set beforehand is kept as the
  // starting point.
  if (auto* sprite = gameObject()->GetComponent<SpriteRenderer>())
    sprite->textureOffset.x += Time::deltaTime / 10;
}

EF_COMPONENT(ScrollUV) {}

// The angle is total time multiplied by Speed, so changing Speed during play makes the object
// jump: at time 10, going from 20 to 30 moves it from 200 to 300. The local x and z angles are
// held at 0.
void SelfRotate::Update() { transform().SetLocalEulerAngles({0, static_cast<float>(Time::time) * Speed, 0}); }

EF_COMPONENT(SelfRotate) { t.Field("Speed", &SelfRotate::Speed); }

void SkyboxRotate::Update() {
  if (Planet) transform().SetRotation(Planet->transform().Rotation());
}

EF_COMPONENT(SkyboxRotate) { t.Field("Planet", &SkyboxRotate::Planet).Required(); }

void SimplySpaceship::Update() {
  // The axes are scaled separately, so with both at 1 the object moves about 1.41 times as fast as
  // along one.
  Vec3 local{Input::GetAxis("Horizontal") * speed, Input::GetAxis("Vertical") * speed, 0};
  transform().Translate(transform().Rotation().Rotate(local * Time::deltaTime));
}

EF_COMPONENT(SimplySpaceship) { t.Field("speed", &SimplySpaceship::speed); }

// The first match wins when names repeat. The result points into the list, so use it before the
// list changes.
ShaderVector* ShaderProperties::FindVector(const std::string& name) {
  for (auto& v : vectors)
    if (v.name == name) return &v;
  return nullptr;
}

std::string FieldTraits<ShaderVector>::Load(const nlohmann::json& j, ShaderVector& v, LoadContext&) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
    return "expected {\"name\": ..., \"value\": [x, y, z, w]}";
  v.name = j["name"].get<std::string>();
  // A missing value loads as four zeros, while one of the wrong type or length is an error. The
  // reference keeps the returned temporary alive.
  const auto& value = j.value("value", nlohmann::json::array({0, 0, 0, 0}));
  if (!value.is_array() || value.size() != 4) return "\"value\" must be four numbers";
  // All four entries are checked before any is stored, so a bad one leaves the old numbers in
  // place, though the name has already been replaced.
  for (const auto& n : value)
    if (!n.is_number()) return "\"value\" must be four numbers";
  v.x = value[0].get<float>();
  v.y = value[1].get<float>();
  v.z = value[2].get<float>();
  v.w = value[3].get<float>();
  return "";
}

EF_COMPONENT(ShaderProperties) { t.Field("vectors", &ShaderProperties::vectors); }

// Components run only while the game runs, so a runtime-only handler always works,
// and on the object's own material copy.
void DirectionHandler::Update() {
  auto* renderer = gameObject()->GetComponent<Renderer2D>();
  auto* material = gameObject()->GetComponent<ShaderProperties>();
  if (!renderer || !material || !DirTrans || PropName.empty()) return;
  ShaderVector* property = material->FindVector(PropName);
  if (!property) return;
  // Turns the local z axis into the world direction that DirTrans faces.
  Vec3 forward = DirTrans->transform().Rotation().Rotate({0, 0, 1});
  if (FilpDir) forward = -forward;
  // Only x, y and z are written; w keeps its loaded value.
  property->x = forward.x;
  property->y = forward.y;
  property->z = forward.z;
}

EF_COMPONENT(DirectionHandler) {
  t.Field("DirTrans", &DirectionHandler::DirTrans)
      .Field("PropName", &DirectionHandler::PropName)
      .Field("FilpDir", &DirectionHandler::FilpDir)
      .Field("RuntimeOnly", &DirectionHandler::RuntimeOnly);
}

EF_COMPONENT(AnimationEvents) {
  t.Field("onAnimation", &AnimationEvents::onAnimation)
      .Field("onAnimationEnd", &AnimationEvents::onAnimationEnd)
      .Op("OnAnimation", &AnimationEvents::OnAnimation)
      .Op("OnAnimationEnd", &AnimationEvents::OnAnimationEnd);
}

void Delete::DestroyNow() { Destroy(gameObject()); }

EF_COMPONENT(Delete) { t.Op("DestroyNow", &Delete::DestroyNow); }

}  // namespace ef
