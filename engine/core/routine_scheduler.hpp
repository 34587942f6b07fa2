#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace ef {

class Component;
class GameObject;

// Runs the routines of every component. Each routine keeps a stack: awaiting a
// sub-routine pushes it, and the caller resumes the moment it ends.
class RoutineScheduler {
 public:
  enum class Phase { Frame, FixedStep, EndOfFrame };

  ~RoutineScheduler() { Clear(); }

  RoutineHandle Start(Component* owner, Routine routine, std::string name);
  void Stop(RoutineHandle handle);
  void Stop(const Component* owner, const std::string& name);
  void StopAll(const Component* owner);
  void StopAllOf(const GameObject* object);
  bool IsRunning(RoutineHandle handle) const;
  int Count() const;
  void Resume(Phase phase);
  void Clear();

 private:
  struct Entry {
    std::uint64_t id;
    Ref<Component> owner;
    const Component* ownerRaw;
    std::string name;
    std::vector<Routine::Handle> stack;
    bool running = false;
    bool dead = false;
  };

  void Drive(Entry& entry);
  void Kill(Entry& entry);
  bool Due(const Entry& entry, Phase phase) const;

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 0;
  int passes_ = 0;
};

}  // namespace ef
