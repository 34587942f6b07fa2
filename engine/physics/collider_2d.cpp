#include "engine/physics/collider_2d.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace ef {

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

Rigidbody2D* Collider2D::attachedRigidbody() const {
  auto* rb = gameObject() ? gameObject()->GetComponent<Rigidbody2D>() : nullptr;
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Collider2D::OnEnable() { PhysicsSystem::Get().Add(this); }

void Collider2D::OnDisable() {
  if (auto* physics = PhysicsSystem::Find()) physics->Remove(this);
}

bool Collider2D::NeedsRebuild(Vec2 scale) const {
  return !built_ || !(scale == builtScale_) || !(offset == builtOffset_) || isTrigger != builtTrigger_ ||
         density != builtDensity_ || friction != builtFriction_ || bounciness != builtBounciness_ ||
         ShapeFieldsChanged();
}

void Collider2D::Build(b2Body& body, Vec2 scale) {
  DestroyFixtures();
  std::vector<std::unique_ptr<b2Shape>> shapes;
  BuildShapes(scale, shapes);
  for (const auto& shape : shapes) {
    b2FixtureDef def;
    def.shape = shape.get();
    def.isSensor = isTrigger;
    def.density = density;
    def.friction = friction;
    def.restitution = bounciness;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtures_.push_back(body.CreateFixture(&def));
  }
  built_ = true;
  builtScale_ = scale;
  builtOffset_ = offset;
  builtTrigger_ = isTrigger;
  builtDensity_ = density;
  builtFriction_ = friction;
  builtBounciness_ = bounciness;
  RememberShapeFields();
}

void Collider2D::DestroyFixtures() {
  for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
  fixtures_.clear();
  built_ = false;
}

EF_COMPONENT(Collider2D) {
  t.Field("isTrigger", &Collider2D::isTrigger)
      .Field("offset", &Collider2D::offset)
      .Field("density", &Collider2D::density)
      .Field("friction", &Collider2D::friction)
      .Field("bounciness", &Collider2D::bounciness);
}

}  // namespace ef
