#pragma once

#include <box2d/box2d.h>

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/field_traits.hpp"
#include "engine/core/math.hpp"

namespace ef {

enum class BodyType { Dynamic, Kinematic, Static };

// A simulated 2D body. Its fields are the starting values from the scene; while the
// body exists they are kept in step with the simulation: a field written by code
// reaches the body before the next physics step, and the velocities are read back
// after it.
class Rigidbody2D : public Component {
 public:
  BodyType bodyType = BodyType::Dynamic;
  Vec2 velocity;
  float angularVelocity = 0;  // degrees per second
  float gravityScale = 1;
  float mass = 1;  // 0 keeps the mass that the colliders' density gives
  bool fixedRotation = false;
  float linearDrag = 0;
  float angularDrag = 0.05f;

  BodyType Type() const { return bodyType; }
  void SetBodyType(BodyType type);
  bool isKinematic() const { return bodyType == BodyType::Kinematic; }
  // Kinematic bodies ignore gravity and forces; turning it off makes the body dynamic again.
  void SetKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }
  // The setters reach the body at once, rather than at the next step.
  void SetVelocity(Vec2 v);
  void SetAngularVelocity(float degreesPerSecond);
  void SetGravityScale(float scale);
  void SetFixedRotation(bool fixed);
  void SetMass(float m);
  void AddForce(Vec2 force);
  void AddImpulse(Vec2 impulse);
  Vec2 Position() const;

  b2Body* Body() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;

  // The fields as the body last received them, to tell which ones code has written since.
  struct Given {
    BodyType bodyType;
    Vec2 velocity;
    float angularVelocity, gravityScale, mass;
    bool fixedRotation;
    float linearDrag, angularDrag;
  };

  // Called by the physics system when the Box2D body is made or dropped.
  void Attach(b2Body* body);
  void Detach() { body_ = nullptr; }
  // Gives the body every field that differs from what it last received (all of them
  // with `all`).
  void Push(bool all = false);
  void ApplyMass();
  void ReadBack();

  b2Body* body_ = nullptr;
  Given given_{};
};

b2BodyType ToB2(BodyType type);

// Scene data names the type: "Dynamic", "Kinematic" or "Static".
template <>
struct FieldTraits<BodyType> : FieldTraitsBase<BodyType> {
  static const char* Kind() { return "body type"; }
  static std::string Load(const nlohmann::json& j, BodyType& v, LoadContext&);
  static nlohmann::json Dump(BodyType v);
};

}  // namespace ef
