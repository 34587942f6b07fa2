#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ef {

class GameObject;

// An engine subsystem hooked into the frame loop (input, physics, renderer, UI,
// network). Every hook does nothing unless overridden.
class System {
 public:
  virtual ~System() = default;
  // Ordering among systems: lower runs first in every hook.
  virtual int Order() const { return 0; }
  // Before anything else in a frame: input is gathered here.
  virtual void BeginFrame() {}
  // After every FixedUpdate of one fixed step: the physics step and its callbacks.
  virtual void FixedStep(float /*dt*/) {}
  // After LateUpdate: drawing.
  virtual void Render() {}
  // After end-of-frame routines, before deferred destroys.
  virtual void EndFrame() {}
  // Before the objects of the old scene are destroyed, and after the new scene's objects exist.
  virtual void SceneUnloading() {}
  virtual void SceneLoaded() {}
  // A named part of the headless state dump; an empty name adds nothing.
  virtual std::string StateName() const { return {}; }
  virtual nlohmann::json DumpState() const { return nullptr; }
  // Adds what this system knows of one object to its entry in the state dump.
  virtual void DescribeObject(const GameObject&, nlohmann::ordered_json&) const {}
};

}  // namespace ef
