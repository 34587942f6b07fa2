/*
 * Works out world poses on demand: only local values are stored, and the world getters walk up the
 * parent links. World setters turn their argument into the parent's space and store it through
 * Assign, which raises the version when the value differs. A moved parent does not touch its
 * children's versions, so a check for a stale pose has to look at the ancestors too. SetParent
 * changes both ends of a link, parent_ and children_, which have to agree.
 */
#include "engine/core/transform.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"

namespace ef {

std::atomic<uint64_t> Transform::latestVersion_{0};
std::atomic<uint64_t> Transform::hierarchyVersion_{0};

Vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vec3 world) {
  Assign(localPosition_, parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quat world) {
  Assign(localRotation_, (parent_ ? parent_->Rotation().Inverse() * world : world).Normalized());
}

Vec3 Transform::LossyScale() const {
  return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localRotation_.Rotate(Vec3::Scale(local, localScale_)) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost parent first. With no parent or rotation,
// position x 1 and scale x 2, world x 5 gives (5 - 1) / 2 = 2, and TransformPoint takes 2 back to
// 5. An axis scaled to zero gives 0 instead of a division by zero.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = localRotation_.Inverse().Rotate(p - localPosition_);
  auto safeDiv = [](float v, float s) { return s == 0 ? 0.f : v / s; };
  return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Refusing this transform and its descendants keeps loops out of the hierarchy, which would make
  // the walks up the parents endless.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // Read while the old parent is still linked; the setters below then solve for the new one.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  if (parent_) parent_->RemoveChild(this);
  parent_ = parent;
  Changed();
  hierarchyVersion_.fetch_add(1, std::memory_order_relaxed);
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    auto safeDiv = [](float v, float s) { return s == 0 ? 0.f : v / s; };
    Assign(localScale_,
           {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  owner_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // Clamped after the erase, so the index counts the other siblings only: with three children
  // SetAsLastSibling passes 3, which becomes 2, the end.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->ChildCount());
}

// An empty path gives this transform. Only the first child of a given name is followed, with no
// return to a later namesake.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->owner_->name == part) {
        next = child;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::DetachChildren() {
  // A copy, because each SetParent removes the child from children_ during the loop.
  auto children = children_;
  for (Transform* c : children) c->SetParent(nullptr);
}

void Transform::RemoveChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

}  // namespace ef
