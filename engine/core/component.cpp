/*
 * Implements what a component offers its subclasses: switching on and off, routines, delayed calls
 * and calls by name. Routines and delayed calls are handed to the Engine instance, while
 * operations are looked up in the type registry by the object's runtime type.
 */
#include "engine/core/component.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/type_registry.hpp"

namespace ef {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object or a destroyed component the new flag is stored but no hook runs.
  if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
  if (enabled && !enabledCalled_) {
    // Set before the hook runs, so if OnEnable itself calls SetEnabled(false), the nested call
    // sees true and OnDisable still follows.
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

std::string Component::TypeName() const {
  // typeid of *this gives the most derived class, so a subclass is found under its own
  // registration.
  const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*this)));
  return info ? info->name : typeid(*this).name();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  // Refused with an empty handle, since routines stop when their object is deactivated.
  if (!owner_ || !owner_->activeInHierarchy()) {
    LogError("routine {} not started: {} is inactive", name, owner_ ? owner_->Path() : std::string("?"));
    return {};
  }
  return Engine::Instance().Routines().Start(this, std::move(routine), std::move(name));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Instance().Routines().Stop(handle); }

void Component::StopRoutine(const std::string& name) { Engine::Instance().Routines().Stop(this, name); }

void Component::StopAllRoutines() { Engine::Instance().Routines().StopAll(this); }

void Component::Invoke(const std::string& method, float delay) {
  Engine::Instance().AddInvoke(this, method, delay, -1);
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
  Engine::Instance().AddInvoke(this, method, delay, rate);
}

// A null method stands for all of this component's pending calls.
void Component::CancelInvoke() { Engine::Instance().CancelInvokes(this, nullptr); }

void Component::CancelInvoke(const std::string& method) { Engine::Instance().CancelInvokes(this, &method); }

bool Component::IsInvoking(const std::string& method) const {
  return Engine::Instance().HasInvoke(this, method);
}

bool Component::CallOperation(const std::string& method, const std::vector<Value>& args) {
  const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*this)));
  const OpInfo* op = info ? info->FindOp(method) : nullptr;
  if (!op) {
    LogError("{} has no operation {}", TypeName(), method);
    return false;
  }
  std::string why;
  // Checked before the call, so a mismatch is logged and the operation does not run at all.
  if (!ArgumentsFit(*op, args, &why)) {
    LogError("{}.{} not called: {}", TypeName(), method, why);
    return false;
  }
  op->call(*this, args);
  // True means the operation was called; whatever it returned is not passed on.
  return true;
}

}  // namespace ef
