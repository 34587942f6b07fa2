#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene_list.hpp"
#include "engine/core/system.hpp"

namespace ef {

// Owns every live object and runs the frame loop:
//   scene load requested last frame → Start of new components → fixed steps
//   (FixedUpdate, physics, fixed-step routines) → Update → routines and delayed
//   calls → LateUpdate → render → end-of-frame routines → deferred destroys.
// Everything an engine runs (time, input, scenes, routines, the game's statics)
// is its own, so several engines (two devices in a test) live in one process.
// The current engine of a thread is the one whose frame or scene load runs;
// otherwise the first made of those alive; a Scope makes another current for a while.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine& Instance();
  static bool Exists();

  // Makes an engine current until the scope ends, then the one before.
  class Scope {
   public:
    explicit Scope(Engine& engine);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Engine* previous_;
  };

  EngineLocals& Locals() { return locals_; }

  void Frame(float unscaledDeltaTime);

  // Objects made while a file loads are not born: they wake once the whole file exists.
  GameObject* CreateObject(std::string name = "GameObject", GameObject* parent = nullptr, bool born = true);
  // Removes an object at once, with OnDisable and OnDestroy; for loaders and tests.
  void DestroyImmediate(GameObject* object) { DestroyNow(object); }
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  void DontDestroyOnLoad(GameObject* object);

  // Systems are owned by the engine and called in their Order().
  template <typename S, typename... A>
  S* AddSystem(A&&... args) {
    auto system = std::make_unique<S>(std::forward<A>(args)...);
    S* raw = system.get();
    AddSystem(std::unique_ptr<System>(std::move(system)));
    return raw;
  }
  void AddSystem(std::unique_ptr<System> system);
  template <typename S>
  S* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  // Scenes: a load is carried out at the start of the next frame.
  SceneList& Scenes() { return scenes_; }
  void RequestLoad(const std::string& name);
  // Loads at once (used by the runner for the first scene); false when it cannot.
  bool LoadSceneNow(const std::string& name);
  const std::string& ActiveSceneName() const { return activeScene_; }
  int ActiveSceneIndex() const { return scenes_.IndexOf(activeScene_); }
  bool SceneLoadPending() const { return pendingScene_.has_value(); }

  RoutineScheduler& Routines() { return routines_; }

  // Delayed calls by operation name.
  void AddInvoke(Component* target, const std::string& method, float delay, float repeatRate);
  void CancelInvokes(const Component* target, const std::string* method);
  bool HasInvoke(const Component* target, const std::string& method) const;

  // Live objects in creation order (destroyed ones excluded).
  std::vector<GameObject*> Objects() const;
  std::vector<GameObject*> Roots() const;
  const std::vector<Component*>& AllComponents() const { return components_; }
  // Goes up whenever a component is attached or removed, so a list picked out of
  // AllComponents (the canvases, the cameras) holds while it reads the same.
  uint64_t ComponentsVersion() const { return componentsVersion_; }

  nlohmann::ordered_json DumpState();

  // Called by GameObject when components come and go and activation changes.
  void ComponentAttached(Component* component);
  void ObjectActivated(GameObject* object);
  void ObjectDeactivated(GameObject* object);

 private:
  struct PendingDestroy {
    Ref<Object> target;
    bool isObject;
    double due;
  };
  struct PendingInvoke {
    Ref<Component> target;
    std::string method;
    double due;
    float repeatRate;
  };

  void RunStarts();
  void RunFixedSteps();
  void RunInvokes();
  void RunDestroys(bool all);
  void DestroyNow(GameObject* object);
  void DestroyNow(Component* component);
  void UnloadScene();
  void AdvanceTime(float unscaledDeltaTime);
  template <typename F>
  void ForEachRunningComponent(F&& f);

  // Kept first, so the game's statics outlive the objects that read them in OnDestroy.
  EngineLocals locals_;
  Engine* newerAlive_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  uint64_t componentsVersion_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> starting_;  // the pass of starts under way
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<PendingDestroy> destroys_;
  std::vector<PendingInvoke> invokes_;
  // What falls due this frame; kept as members so their storage is reused.
  std::vector<PendingDestroy> dueDestroys_;
  std::vector<PendingInvoke> dueInvokes_;
  std::string invokingMethod_;
  RoutineScheduler routines_;
  SceneList scenes_;
  std::string activeScene_;
  std::optional<std::string> pendingScene_;
  double fixedAccumulator_ = 0;
  std::vector<float> recentFrames_;
  size_t recentFrameNext_ = 0;
};

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Component* c : Engine::Instance().AllComponents()) {
    auto* t = dynamic_cast<T*>(c);
    if (t && (includeInactive || c->isActiveAndEnabled())) out.push_back(t);
  }
  return out;
}

template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Component* c : Engine::Instance().AllComponents()) {
    auto* t = dynamic_cast<T*>(c);
    if (t && (includeInactive || c->isActiveAndEnabled())) return t;
  }
  return nullptr;
}

// Shorthands used by components.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
void DontDestroyOnLoad(GameObject* object);

inline Component* RawInstance(Component* instance) { return instance; }
template <typename T>
Component* RawInstance(const Ref<T>& instance) {
  return instance.get();
}

// The first component of its kind outlives scene loads; a later one (the copy in the
// next scene) takes its object away. True for the one that stays.
template <typename Static, typename T>
bool KeepFirstInstance(Static& instance, T* self) {
  Component* kept = RawInstance(instance.Value());
  if (kept && kept != self) {
    Destroy(self->gameObject());
    return false;
  }
  instance = self;
  DontDestroyOnLoad(self->gameObject());
  return true;
}

}  // namespace ef
