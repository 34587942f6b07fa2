#include "engine/physics/physics_system.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/insertion_sort.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/joint_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace ef {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

int DepthOf(const GameObject* object) {
  int depth = 0;
  for (const Transform* t = object->transform().Parent(); t; t = t->Parent()) ++depth;
  return depth;
}

// How many colliders ahead the rebuild check asks for memory: the colliders live apart
// from each other, and reading one is mostly waiting for it.
constexpr size_t kPrefetchAhead = 8;

// A collider's fields and what it was built from span a few cache lines.
template <typename T>
void PrefetchObject(const T* object) {
  const char* bytes = reinterpret_cast<const char*>(object);
  for (size_t line = 0; line < sizeof(T) + 64; line += 64) __builtin_prefetch(bytes + line);
}
}  // namespace

PhysicsSystem::PhysicsSystem() : world_(b2Vec2(0, -9.81f)) {
  world_.SetDestructionListener(&jointListener_);
  b2BodyDef def;
  ground_ = world_.CreateBody(&def);
}

PhysicsSystem::~PhysicsSystem() {
  // Components may outlive the world: they must not touch its bodies afterwards.
  for (auto& [object, entry] : entries_) {
    if (entry->rigidbody) entry->rigidbody->Detach();
    for (Collider2D* c : entry->colliders) c->fixtures_.clear();
  }
  for (Joint2D* joint : joints_) joint->joint_ = nullptr;
}

PhysicsSystem& PhysicsSystem::Get() {
  auto& engine = Engine::Instance();
  if (auto* physics = engine.GetSystem<PhysicsSystem>()) return *physics;
  return *engine.AddSystem<PhysicsSystem>();
}

PhysicsSystem* PhysicsSystem::Find() {
  return Engine::Exists() ? Engine::Instance().GetSystem<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::JointListener::SayGoodbye(b2Joint* joint) {
  if (auto* owner = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) owner->joint_ = nullptr;
}

b2Body* PhysicsSystem::BodyOf(GameObject* object) const {
  if (!object) return ground_;
  auto it = entries_.find(object);
  return it == entries_.end() ? nullptr : it->second->body;
}

PhysicsSystem::Entry& PhysicsSystem::EntryFor(GameObject* object) {
  auto& slot = entries_[object];
  if (!slot) {
    slot = std::make_unique<Entry>();
    slot->object = object;
    order_.push_back(slot.get());
    listsStale_ = bodiesPending_ = true;
  }
  return *slot;
}

void PhysicsSystem::DropIfEmpty(GameObject* object) {
  auto it = entries_.find(object);
  if (it == entries_.end()) return;
  Entry* entry = it->second.get();
  if (entry->rigidbody || !entry->colliders.empty()) return;
  if (entry->body) world_.DestroyBody(entry->body);
  std::erase(order_, entry);
  entries_.erase(it);
  listsStale_ = true;
}

void PhysicsSystem::Add(Rigidbody2D* body) {
  Entry& entry = EntryFor(body->gameObject());
  entry.rigidbody = body;
  listsStale_ = true;
  if (entry.body) body->Attach(entry.body);
}

void PhysicsSystem::Remove(Rigidbody2D* body) {
  auto it = entries_.find(body->gameObject());
  if (it == entries_.end() || it->second->rigidbody != body) return;
  Entry& entry = *it->second;
  entry.rigidbody = nullptr;
  listsStale_ = true;
  body->Detach();
  if (entry.body) {
    // Its colliders stay, on a body that no longer moves.
    entry.body->SetType(b2_staticBody);
    entry.body->SetLinearVelocity(b2Vec2_zero);
    entry.body->SetAngularVelocity(0);
  }
  DropIfEmpty(body->gameObject());
}

void PhysicsSystem::Add(Collider2D* collider) {
  collider->id_ = nextColliderId_++;
  EntryFor(collider->gameObject()).colliders.push_back(collider);
  listsStale_ = true;
}

void PhysicsSystem::Remove(Collider2D* collider) {
  auto it = entries_.find(collider->gameObject());
  if (it == entries_.end()) return;
  auto& list = it->second->colliders;
  if (std::find(list.begin(), list.end(), collider) == list.end()) return;
  contacts_.ReportExits(collider);
  collider->DestroyFixtures();
  // The exit callbacks may have changed the entries: look the object up again.
  it = entries_.find(collider->gameObject());
  if (it == entries_.end()) return;
  std::erase(it->second->colliders, collider);
  listsStale_ = true;
  if (it->second->rigidbody) it->second->rigidbody->ApplyMass();
  DropIfEmpty(collider->gameObject());
}

void PhysicsSystem::Add(Joint2D* joint) { joints_.push_back(joint); }

void PhysicsSystem::Remove(Joint2D* joint) {
  if (joint->joint_) world_.DestroyJoint(joint->joint_);
  joint->joint_ = nullptr;
  std::erase(joints_, joint);
}

bool PhysicsSystem::ChainChanged(Entry& entry) {
  bool changed = false;
  for (const Transform* t = &entry.object->transform(); t && !changed; t = t->Parent())
    changed = t->Version() > entry.seenVersion;
  entry.seenVersion = Transform::LatestVersion();
  return changed;
}

void PhysicsSystem::RememberPose(Entry& entry) {
  ChainChanged(entry);
  const Transform& t = entry.object->transform();
  entry.lastPosition = t.Position().xy();
  entry.lastDegrees = t.Rotation().ZDegrees();
  entry.lastBodyAngle = entry.body->GetAngle();
}

void PhysicsSystem::CreateBody(Entry& entry) {
  const Transform& t = entry.object->transform();
  b2BodyDef def;
  def.position = ToB2(t.Position().xy());
  def.angle = t.Rotation().ZDegrees() * kDegToRad;
  entry.body = world_.CreateBody(&def);
  if (entry.rigidbody) entry.rigidbody->Attach(entry.body);
  entry.scale = t.LossyScale().xy();
  RememberPose(entry);
}

void PhysicsSystem::PushTransform(Entry& entry) {
  if (!ChainChanged(entry)) return;
  const Transform& t = entry.object->transform();
  entry.scale = t.LossyScale().xy();
  Vec2 position = t.Position().xy();
  float degrees = t.Rotation().ZDegrees();
  if (position == entry.lastPosition && degrees == entry.lastDegrees) return;
  float angle = degrees == entry.lastDegrees ? entry.body->GetAngle() : degrees * kDegToRad;
  entry.body->SetTransform(ToB2(position), angle);
  entry.body->SetAwake(true);
  entry.lastPosition = position;
  entry.lastDegrees = degrees;
  entry.lastBodyAngle = angle;
}

void PhysicsSystem::RefreshLists() {
  if (!listsStale_ && listsHierarchy_ == Transform::HierarchyVersion()) return;
  listsStale_ = false;
  listsHierarchy_ = Transform::HierarchyVersion();
  withRigidbody_.clear();
  colliders_.clear();
  for (Entry* entry : order_) {
    if (entry->rigidbody) withRigidbody_.push_back(entry);
    for (Collider2D* c : entry->colliders) colliders_.emplace_back(c, entry);
    entry->carriesOthers = false;
  }
  for (Entry* entry : order_) {
    entry->depth = DepthOf(entry->object);
    entry->ancestors.clear();
    for (const Transform* t = entry->object->transform().Parent(); t; t = t->Parent()) {
      auto it = entries_.find(t->gameObject());
      if (it == entries_.end()) continue;
      entry->ancestors.push_back(it->second.get());
      it->second->carriesOthers = true;
    }
  }
}

// Box2D finds new contacts in the order bodies and fixtures moved or were made, so
// whenever anything is to change, every entry is brought up to date in creation order,
// its pose and its colliders together, as it always was.
void PhysicsSystem::SyncEntries() {
  for (size_t i = 0; i < order_.size(); ++i) {
    if (i + 2 * kPrefetchAhead < order_.size()) __builtin_prefetch(order_[i + 2 * kPrefetchAhead]);
    if (i + kPrefetchAhead < order_.size()) {
      const Entry* ahead = order_[i + kPrefetchAhead];
      __builtin_prefetch(ahead->object);
      if (!ahead->colliders.empty()) __builtin_prefetch(ahead->colliders.front());
    }
    Entry* entry = order_[i];
    if (!entry->body) {
      CreateBody(*entry);
    } else {
      PushTransform(*entry);
      if (entry->rigidbody) entry->rigidbody->Push();
    }
    if (entry->colliders.empty()) continue;
    bool rebuilt = false;
    for (Collider2D* c : entry->colliders) {
      if (!c->NeedsRebuild(entry->scale)) continue;
      c->Build(*entry->body, entry->scale, shapes_);
      rebuilt = true;
    }
    if (rebuilt && entry->rigidbody) entry->rigidbody->ApplyMass();
  }
}

// Whether any collider's fields changed: read only, over the flat list.
bool PhysicsSystem::AnyColliderChanged() const {
  for (size_t i = 0; i < colliders_.size(); ++i) {
    if (i + kPrefetchAhead < colliders_.size()) {
      PrefetchObject(colliders_[i + kPrefetchAhead].first);
      __builtin_prefetch(&colliders_[i + kPrefetchAhead].second->scale);
    }
    const auto& [collider, entry] = colliders_[i];
    if (collider->NeedsRebuild(entry->scale)) return true;
  }
  return false;
}

void PhysicsSystem::Sync() {
  RefreshLists();
  // While no transform has changed since the last sync, no pose needs pushing; while
  // no collider changed either, only the Rigidbody2D fields can have.
  const bool moved = !synced_ || Transform::LatestVersion() != syncedVersion_;
  if (moved || bodiesPending_ || AnyColliderChanged()) {
    SyncEntries();
    bodiesPending_ = false;
  } else {
    for (Entry* entry : withRigidbody_) entry->rigidbody->Push();
  }
  syncedVersion_ = Transform::LatestVersion();
  synced_ = true;
  for (Joint2D* joint : joints_)
    if (!joint->joint_) joint->TryCreate(*this);
}

// A body whose ancestor is a moving body rides along: for the step it moves with the
// ancestor's velocity on top of its own, so it neither slides on the platform nor
// lags behind it. Parents go first, so a carrier that is itself carried lends both.
void PhysicsSystem::LendParentVelocity() {
  moving_.clear();
  for (Entry* entry : withRigidbody_) {
    // Only a Rigidbody2D makes a body move: without one it stays static.
    if (entry->body->GetType() != b2_staticBody) moving_.push_back(entry);
  }
  InsertionSort(moving_.begin(), moving_.end(), [](Entry* a, Entry* b) { return a->depth < b->depth; });
  for (Entry* entry : moving_) {
    entry->carried = b2Vec2_zero;
    for (Entry* carrier : entry->ancestors) {
      if (carrier->body->GetType() == b2_staticBody) continue;
      entry->carried = carrier->body->GetLinearVelocityFromWorldPoint(entry->body->GetPosition());
      entry->body->SetLinearVelocity(entry->body->GetLinearVelocity() + entry->carried);
      break;
    }
  }
}

void PhysicsSystem::WriteBack() {
  bool carriedOthers = false;
  for (Entry* entry : moving_) {
    b2Body* body = entry->body;
    if (entry->carried != b2Vec2_zero) body->SetLinearVelocity(body->GetLinearVelocity() - entry->carried);
    Transform& t = entry->object->transform();
    b2Vec2 p = body->GetPosition();
    t.SetPosition({p.x, p.y, t.Position().z});
    if (body->GetAngle() != entry->lastBodyAngle)
      t.SetRotation(Quat::AngleAxis(body->GetAngle() * kRadToDeg, {0, 0, 1}));
    RememberPose(*entry);
    if (entry->rigidbody) entry->rigidbody->ReadBack();
    carriedOthers = carriedOthers || entry->carriesOthers;
  }
  // The poses written are remembered, so unless they moved other entries' objects too,
  // every entry still matches its body.
  if (!carriedOthers) syncedVersion_ = Transform::LatestVersion();
}

void PhysicsSystem::FixedStep(float dt) {
  Sync();
  LendParentVelocity();
  world_.Step(dt, kVelocityIterations, kPositionIterations);
  WriteBack();
  contacts_.Update(world_);
}

}  // namespace ef
