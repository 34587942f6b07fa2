#pragma once

#include <box2d/box2d.h>

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace ef {

enum class BodyType { Dynamic, Kinematic, Static };

// A simulated 2D body. Its fields are the starting values from the scene; while
// the body exists they are kept in step with the simulation.
class Rigidbody2D : public Component {
 public:
  std::string bodyType = "Dynamic";  // "Dynamic", "Kinematic" or "Static"
  Vec2 velocity;
  float angularVelocity = 0;  // degrees per second
  float gravityScale = 1;
  float mass = 1;  // 0 keeps the mass that the colliders' density gives
  bool fixedRotation = false;
  float linearDrag = 0;
  float angularDrag = 0.05f;

  BodyType Type() const;
  void SetBodyType(BodyType type);
  bool isKinematic() const { return Type() == BodyType::Kinematic; }
  // Kinematic bodies ignore gravity and forces; turning it off makes the body dynamic again.
  void SetKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }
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

  // Called by the physics system when the Box2D body is made or dropped.
  void Attach(b2Body* body);
  void Detach() { body_ = nullptr; }
  void ApplyMass();
  void ReadBack();

  b2Body* body_ = nullptr;
};

b2BodyType ToB2(BodyType type);

}  // namespace ef
