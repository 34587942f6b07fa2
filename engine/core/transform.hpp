#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace ef {

class GameObject;

// Position, rotation and scale of an object relative to its parent, and the
// parent/children links of the hierarchy.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { Assign(localPosition_, p); }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { Assign(localRotation_, q.Normalized()); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { Assign(localScale_, s); }
  // Goes up whenever the local position, rotation or scale takes another value or the
  // parent changes. Versions come from one counter shared by all transforms, so a world
  // pose seen when the counter read v still holds while the transform and all its
  // ancestors have versions up to v.
  uint64_t Version() const { return version_; }
  static uint64_t LatestVersion() { return latestVersion_.load(std::memory_order_relaxed); }
  // Goes up whenever any transform takes another parent, so a list worked out from the
  // hierarchy (who carries whom) holds while it stays the same.
  static uint64_t HierarchyVersion() { return hierarchyVersion_.load(std::memory_order_relaxed); }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 LossyScale() const;
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg.x, deg.y, deg.z)); }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg.x, deg.y, deg.z)); }
  void Translate(Vec3 delta) { SetPosition(Position() + delta); }
  void Rotate(Vec3 eulerDeg) {
    SetLocalRotation(localRotation_ * Quat::Euler(eulerDeg.x, eulerDeg.y, eulerDeg.z));
  }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  Transform* Parent() const { return parent_; }
  // Keeping the world position (the default) recomputes the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // A child by a "A/B/C" path relative to this transform.
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform* other) const;
  void DetachChildren();

 private:
  void RemoveChild(Transform* child);
  template <typename T>
  void Assign(T& field, const T& value) {
    if (!(field == value)) Changed();
    field = value;
  }
  void Changed() { version_ = latestVersion_.fetch_add(1, std::memory_order_relaxed) + 1; }

  static std::atomic<uint64_t> latestVersion_;
  static std::atomic<uint64_t> hierarchyVersion_;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  uint64_t version_ = 0;  // next to the parent: the pose check walks both
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  std::vector<Transform*> children_;
};

}  // namespace ef
