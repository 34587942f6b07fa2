#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/system.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/contact_tracker.hpp"

namespace ef {

class Collider2D;
class GameObject;
class Joint2D;
class Rigidbody2D;
class Transform;

// The Box2D world of the running engine. Each fixed step it brings the world up to
// date with the objects (new colliders and bodies, joints, transforms moved by
// code), steps it, writes the poses back to the transforms and calls back contacts.
class PhysicsSystem : public System {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The engine's physics, added on first use.
  static PhysicsSystem& Get();
  static PhysicsSystem* Find();

  void FixedStep(float dt) override;
  void SceneUnloading() override {}
  // Builds what is pending and pushes code-made transform changes into the bodies.
  void Sync();

  b2World& World() { return world_; }
  const b2World& World() const { return world_; }
  // The body of an object's colliders or Rigidbody2D; the static ground body for null.
  b2Body* BodyOf(GameObject* object) const;

  void Add(Rigidbody2D* body);
  void Remove(Rigidbody2D* body);
  void Add(Collider2D* collider);
  void Remove(Collider2D* collider);
  void Add(Joint2D* joint);
  void Remove(Joint2D* joint);

 private:
  struct Entry {
    GameObject* object = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Collider2D*> colliders;
    b2Body* body = nullptr;
    Vec2 lastPosition;
    float lastDegrees = 0;    // the transform's turn about the view axis when last synced
    float lastBodyAngle = 0;  // the body's angle when last synced
    int depth = 0;
    b2Vec2 carried = b2Vec2_zero;  // velocity lent by a moving ancestor for this step
    uint64_t seenVersion = 0;      // the latest transform version when last synced
    Vec2 scale{1, 1};
    // The entries above this one in the hierarchy, nearest first, and whether any entry
    // sits below it: worked out again only when the hierarchy or the entries change.
    std::vector<Entry*> ancestors;
    bool carriesOthers = false;
  };
  class JointListener : public b2DestructionListener {
   public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}
  };

  Entry& EntryFor(GameObject* object);
  // Brings the lists below up to date with the entries and the hierarchy.
  void RefreshLists();
  void SyncEntries();
  bool AnyColliderChanged() const;
  void DropIfEmpty(GameObject* object);
  void CreateBody(Entry& entry);
  void PushTransform(Entry& entry);
  void LendParentVelocity();
  void WriteBack();
  void RememberPose(Entry& entry);
  // Whether any transform from the object up to the root changed since the last call:
  // while none does, neither does the object's world pose, and nothing needs computing.
  static bool ChainChanged(Entry& entry);

  b2World world_;
  b2Body* ground_ = nullptr;
  JointListener jointListener_;
  std::unordered_map<GameObject*, std::unique_ptr<Entry>> entries_;
  std::vector<Entry*> order_;  // creation order, so every run syncs alike
  // Worked out from order_ when listsStale_ or the hierarchy changed, so a step needs
  // no look-ups: the entries with a Rigidbody2D, and every collider with its entry.
  std::vector<Entry*> withRigidbody_;
  std::vector<std::pair<Collider2D*, Entry*>> colliders_;
  bool listsStale_ = true;
  bool bodiesPending_ = false;  // an entry has no body yet
  uint64_t listsHierarchy_ = 0;
  // The transform version when every entry was last known to match its body: while no
  // transform has changed since, no entry needs its pose pushed.
  uint64_t syncedVersion_ = 0;
  bool synced_ = false;
  std::vector<Entry*> moving_;
  std::vector<Joint2D*> joints_;
  ContactTracker contacts_;
  ColliderShapes shapes_;  // what a collider is built from, kept for the next build
  uint64_t nextColliderId_ = 1;
};

}  // namespace ef
