/*
 * Keeps a component's plain fields and a Box2D body in step, in both directions. Setters write a
 * field and call Push, which compares every field with the copy in given_ and hands the body only
 * what differs; ReadBack brings the simulated velocities into the fields and into that copy. The
 * body comes and goes through Attach and Detach while the component is enabled; without one,
 * setters still change the fields, and Attach later delivers them all. The end of the code maps
 * body types to scene names and registers the fields.
 */
#include "engine/physics/rigidbody_2d.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_system.hpp"

namespace ef {

// Dynamic shares the default branch, so a value outside the enum also gives a dynamic body.
b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

void Rigidbody2D::SetBodyType(BodyType type) {
  bodyType = type;
  Push();
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  velocity = v;
  Push();
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity = degreesPerSecond;
  Push();
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale = scale;
  Push();
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation = fixed;
  Push();
}

void Rigidbody2D::SetMass(float m) {
  mass = m;
  Push();
}

// A force has no field to wait in, so without a body it is dropped. The `true` wakes a sleeping
// body, which would otherwise ignore it.
void Rigidbody2D::AddForce(Vec2 force) {
  if (body_) body_->ApplyForceToCenter(ToB2(force), true);
}

// An impulse changes the velocity at once, so the field follows it at once.
void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (!body_) return;
  body_->ApplyLinearImpulseToCenter(ToB2(impulse), true);
  ReadBack();
}

// Until a body exists the transform is the only position there is.
Vec2 Rigidbody2D::Position() const {
  return body_ ? FromB2(body_->GetPosition()) : transform().Position().xy();
}

void Rigidbody2D::OnEnable() { PhysicsSystem::Get().Add(this); }

void Rigidbody2D::OnDisable() {
  if (auto* physics = PhysicsSystem::Find()) physics->Remove(this);
}

// given_ may still describe an earlier body, or nothing yet, so comparing against it would leave
// fields out; `true` sends every one.
void Rigidbody2D::Attach(b2Body* body) {
  body_ = body;
  Push(true);
}

namespace {

// Whether `now` is to be given to the body, noting it as given.
template <typename T>
bool Give(const T& now, T& given, bool all) {
  if (!all && now == given) return false;
  given = now;
  return true;
}

}  // namespace

// Box2D's own setters have side effects that fix the order: changing the type or
// fixing the rotation resets the mass, and fixing the rotation stops the turning.
void Rigidbody2D::Push(bool all) {
  if (!body_) return;
  Given& g = given_;
  // Each Give call stands on its own rather than inside an || chain, since skipping one would
  // leave its field unsent.
  bool typeChanged = Give(bodyType, g.bodyType, all);
  if (typeChanged) body_->SetType(ToB2(bodyType));
  bool changed = typeChanged;
  if (Give(velocity, g.velocity, all)) {
    body_->SetLinearVelocity(ToB2(velocity));
    changed = true;
  }
  if (Give(angularVelocity, g.angularVelocity, all)) {
    body_->SetAngularVelocity(angularVelocity * kDegToRad);
    changed = true;
  }
  if (Give(gravityScale, g.gravityScale, all)) {
    body_->SetGravityScale(gravityScale);
    changed = true;
  }
  bool rotationChanged = Give(fixedRotation, g.fixedRotation, all);
  if (rotationChanged) body_->SetFixedRotation(fixedRotation);
  if (Give(linearDrag, g.linearDrag, all)) body_->SetLinearDamping(linearDrag);
  if (Give(angularDrag, g.angularDrag, all)) body_->SetAngularDamping(angularDrag);
  bool massChanged = Give(mass, g.mass, all);
  // Box2D does not simulate a sleeping body, so a new velocity, gravity scale or mass would show
  // no effect until something woke it. The two drags alone do not wake it.
  if (changed || rotationChanged || massChanged) body_->SetAwake(true);
  // Last, because the type and rotation setters above have put the density mass back and the
  // wanted mass must go over it.
  if (typeChanged || rotationChanged || massChanged) ApplyMass();
}

// Box2D derives mass from the fixtures' density; a set mass rescales it, keeping the centre.
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Start from the fixtures' own mass; otherwise a mass changed to 0 would keep the previously set
  // one instead of returning to the density's.
  body_->ResetMassData();
  if (mass <= 0) return;
  b2MassData data;
  body_->GetMassData(&data);
  // Inertia grows in proportion to mass: fixtures giving mass 4 and inertia 2, with mass set to 1,
  // make the factor 0.25 and the inertia 0.5.
  float factor = data.mass > 0 ? mass / data.mass : 1;
  data.I = data.mass > 0 ? data.I * factor : 0;
  data.mass = mass;
  if (data.I <= 0) data.I = mass * 0.1f;  // a body without colliders still needs to turn sanely
  body_->SetMassData(&data);
}

// Needs a body. Field and given_ get the same value, so the next Push does not take the
// simulation's result for a write by code and send it back.
void Rigidbody2D::ReadBack() {
  velocity = given_.velocity = FromB2(body_->GetLinearVelocity());
  angularVelocity = given_.angularVelocity = body_->GetAngularVelocity() * kRadToDeg;
}

namespace {

constexpr std::pair<BodyType, const char*> kBodyTypeNames[] = {
    {BodyType::Dynamic, "Dynamic"}, {BodyType::Kinematic, "Kinematic"}, {BodyType::Static, "Static"}};

}  // namespace

// An empty string means success. The match is exact, so "dynamic" is refused, and on an error v
// keeps its value.
std::string FieldTraits<BodyType>::Load(const nlohmann::json& j, BodyType& v, LoadContext&) {
  if (j.is_string())
    for (const auto& [type, name] : kBodyTypeNames)
      if (j.get<std::string>() == name) {
        v = type;
        return "";
      }
  return "expected \"Dynamic\", \"Kinematic\" or \"Static\"";
}

nlohmann::json FieldTraits<BodyType>::Dump(BodyType v) {
  for (const auto& [type, name] : kBodyTypeNames)
    if (type == v) return name;
  return nullptr;
}

EF_COMPONENT(Rigidbody2D) {
  t.Field("bodyType", &Rigidbody2D::bodyType)
      .Field("velocity", &Rigidbody2D::velocity)
      .Field("angularVelocity", &Rigidbody2D::angularVelocity)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("mass", &Rigidbody2D::mass)
      .Field("fixedRotation", &Rigidbody2D::fixedRotation)
      .Field("linearDrag", &Rigidbody2D::linearDrag)
      .Field("angularDrag", &Rigidbody2D::angularDrag)
      .Op("SetKinematic", &Rigidbody2D::SetKinematic);
}

}  // namespace ef
