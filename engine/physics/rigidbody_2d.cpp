#include "engine/physics/rigidbody_2d.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_system.hpp"

namespace ef {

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

BodyType Rigidbody2D::Type() const {
  if (bodyType == "Kinematic") return BodyType::Kinematic;
  if (bodyType == "Static") return BodyType::Static;
  return BodyType::Dynamic;
}

void Rigidbody2D::SetBodyType(BodyType type) {
  bodyType = type == BodyType::Kinematic ? "Kinematic" : type == BodyType::Static ? "Static" : "Dynamic";
  if (!body_) return;
  body_->SetType(ToB2(type));
  ApplyMass();
  body_->SetAwake(true);
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  velocity = v;
  if (body_) body_->SetLinearVelocity(ToB2(v));
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation = fixed;
  if (body_) body_->SetFixedRotation(fixed);
}

void Rigidbody2D::SetMass(float m) {
  mass = m;
  ApplyMass();
}

void Rigidbody2D::AddForce(Vec2 force) {
  if (body_) body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (body_) body_->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

Vec2 Rigidbody2D::Position() const {
  return body_ ? FromB2(body_->GetPosition()) : transform().Position().xy();
}

void Rigidbody2D::OnEnable() { PhysicsSystem::Get().Add(this); }

void Rigidbody2D::OnDisable() {
  if (auto* physics = PhysicsSystem::Find()) physics->Remove(this);
}

void Rigidbody2D::Attach(b2Body* body) {
  body_ = body;
  body_->SetType(ToB2(Type()));
  body_->SetLinearVelocity(ToB2(velocity));
  body_->SetAngularVelocity(angularVelocity * kDegToRad);
  body_->SetGravityScale(gravityScale);
  body_->SetFixedRotation(fixedRotation);
  body_->SetLinearDamping(linearDrag);
  body_->SetAngularDamping(angularDrag);
  body_->SetAwake(true);
  ApplyMass();
}

// Box2D derives mass from the fixtures' density; a set mass rescales it, keeping the centre.
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  if (mass <= 0) return;
  b2MassData data;
  body_->GetMassData(&data);
  float factor = data.mass > 0 ? mass / data.mass : 1;
  data.I = data.mass > 0 ? data.I * factor : 0;
  data.mass = mass;
  if (data.I <= 0) data.I = mass * 0.1f;  // a body without colliders still needs to turn sanely
  body_->SetMassData(&data);
}

void Rigidbody2D::ReadBack() {
  velocity = FromB2(body_->GetLinearVelocity());
  angularVelocity = body_->GetAngularVelocity() * kRadToDeg;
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
