#pragma once

#include <string>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/value.hpp"

namespace ef {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// A behaviour attached to an object. The engine calls the lifecycle hooks in the
// order of the frame loop; a hook left alone costs nothing but a virtual call.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // The registered type name, or the C++ name when the type is not registered.
  std::string TypeName() const;

  // Routines belong to the component; they stop when its object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(const std::string& name);
  void StopAllRoutines();

  // Calls the registered operation `method` of this component after `delay` scaled seconds.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;

  // Calls a registered operation of this component by name; false when there is none or
  // the arguments do not fit (the reason is logged).
  bool CallOperation(const std::string& method, const std::vector<Value>& args = {});

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;      // destroy requested; skipped by the frame loop
};

}  // namespace ef
