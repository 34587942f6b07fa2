#pragma once

#include <cstddef>
#include <memory>

namespace ef {

class Object;

// Shared by an object and every reference to it; cleared when the object is
// destroyed, so references read as null instead of dangling.
struct Lifeline {
  Object* object = nullptr;
};

// Base of game objects and components.
class Object {
 public:
  Object() : life_(std::make_shared<Lifeline>(Lifeline{this})) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->object = nullptr; }

  const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

 private:
  std::shared_ptr<Lifeline> life_;
};

// A handle to an object or component that reads as null once it is destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : life_(object ? object->lifeline() : nullptr) {}
  template <typename U>
  Ref(const Ref<U>& other) : life_(other.life_) {
    static_assert(std::is_base_of_v<T, U>, "a reference converts only to a base type");
  }

  T* get() const {
    if (!life_ || !life_->object) return nullptr;
    return static_cast<T*>(life_->object);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <typename U>
  friend class Ref;
  std::shared_ptr<Lifeline> life_;
};

// A checked down-cast of a reference (null when the object is of another type).
template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& ref) {
  return Ref<T>(dynamic_cast<T*>(ref.get()));
}

}  // namespace ef
