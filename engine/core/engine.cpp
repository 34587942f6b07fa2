/*
 * Drives the objects, components and systems of one engine through its frames, scene loads and
 * teardown. Frame fixes the order of the phases, and the queues between them (starts, invokes,
 * destroys, the pending scene) let game code ask for work that is carried out at a set point
 * instead of in the middle of a walk. A thread-local pointer selects the engine that Instance and
 * the free functions at the end act on; Frame, LoadSceneNow and the destructor switch it with a
 * Scope. Both DestroyNow overloads remove things at once and keep the component lists, routines
 * and invokes in step.
 */
#include "engine/core/engine.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type_registry.hpp"

namespace ef {

namespace {
// Length of the window that smoothDeltaTime is averaged over.
constexpr size_t kSmoothFrames = 10;
constexpr double kMaxFixedCatchUp = 0.25;  // seconds of steps run in one frame at most

// The current engine of this thread. Plain pointers, so an engine kept in a
// static may outlive the thread's own storage.
thread_local Engine* current = nullptr;
// Head of a list linked through newerAlive_, in order of construction; it decides which engine
// takes over when the current one dies.
thread_local Engine* oldestAlive = nullptr;

// The pointer and the locals change together, so per-engine values are those of the engine
// Instance returns. Null is allowed and clears both.
void MakeCurrent(Engine* engine) {
  current = engine;
  SetCurrentEngineLocals(engine ? &engine->Locals() : nullptr);
}
}  // namespace

Engine::Scope::Scope(Engine& engine) : previous_(current) { MakeCurrent(&engine); }

Engine::Scope::~Scope() { MakeCurrent(previous_); }

Engine::Engine() {
  // Walking the links by address lets an empty list and a longer one be appended to alike.
  Engine** last = &oldestAlive;
  while (*last) last = &(*last)->newerAlive_;
  *last = this;
  if (!current) MakeCurrent(this);
}

Engine::~Engine() {
  {
    // Objects see their own engine while they are torn down.
    Scope scope(*this);
    // Routines end before the objects they belong to, and systems go last, so OnDestroy can still
    // reach them through GetSystem.
    routines_.Clear();
    auto roots = Roots();
    for (GameObject* root : roots) DestroyNow(root);
    systems_.clear();
  }
  for (Engine** link = &oldestAlive; *link; link = &(*link)->newerAlive_) {
    if (*link != this) continue;
    *link = newerAlive_;
    break;
  }
  // The scope above has already put the earlier engine back, so this matters only when that was
  // this one. With no engine left it clears the pointer.
  if (current == this) MakeCurrent(oldestAlive);
}

// Needs a current engine on this thread; ask Exists first where there may be none.
Engine& Engine::Instance() { return *current; }

bool Engine::Exists() { return current != nullptr; }

void Engine::AddSystem(std::unique_ptr<System> system) {
  // The sort is stable, so systems with equal Order() run in the order they were added.
  systems_.push_back(std::move(system));
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent, bool born) {
  objects_.push_back(std::make_unique<GameObject>(std::move(name)));
  GameObject* go = objects_.back().get();
  go->born_ = born;
  if (parent) go->transform().SetParent(&parent->transform(), false);
  // Comes after SetParent, so the parent's state counts towards whether the new object is active.
  go->UpdateActiveInHierarchy();
  return go;
}

void Engine::Destroy(GameObject* object, float delay) {
  // Due times use scaled time, so a delay stands still while timeScale is 0. Even with no delay
  // the object lives until RunDestroys at the end of the frame.
  if (object) destroys_.push_back({Ref<Object>(object), true, Time::time + delay});
}

void Engine::Destroy(Component* component, float delay) {
  if (component) destroys_.push_back({Ref<Object>(component), false, Time::time + delay});
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // UnloadScene looks at the flag on roots only, so marking a child keeps its whole tree.
  GameObject* root = object->transform().Root()->gameObject();
  root->keepOnLoad_ = true;
}

void Engine::ComponentAttached(Component* component) {
  components_.push_back(component);
  ++componentsVersion_;
  if (!component->started_) pendingStart_.push_back(component);
}

void Engine::ObjectActivated(GameObject*) {}

// Only routines stop here; calls queued by AddInvoke stay queued while the object is inactive.
void Engine::ObjectDeactivated(GameObject* object) { routines_.StopAllOf(object); }

std::vector<GameObject*> Engine::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->destroyed_ && !o->Parent()) out.push_back(o.get());
  return out;
}

// A repeatRate of 0 or less means a single call.
void Engine::AddInvoke(Component* target, const std::string& method, float delay, float repeatRate) {
  invokes_.push_back({target, method, Time::time + delay, repeatRate});
}

// A null method cancels every queued call of the target.
void Engine::CancelInvokes(const Component* target, const std::string* method) {
  std::erase_if(invokes_, [&](const PendingInvoke& p) {
    return p.target.get() == target && (!method || p.method == *method);
  });
}

bool Engine::HasInvoke(const Component* target, const std::string& method) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const PendingInvoke& p) { return p.target.get() == target && p.method == method; });
}

// A second request before the next frame replaces the first.
void Engine::RequestLoad(const std::string& name) { pendingScene_ = name; }

void Engine::UnloadScene() {
  for (auto& s : systems_) s->SceneUnloading();
  // Destroying an object can set others free (a hero leaves the platform that is
  // going away), so sweep until only the kept objects are left.
  for (bool again = true; again;) {
    again = false;
    for (GameObject* root : Roots()) {
      if (root->keepOnLoad_) continue;
      DestroyNow(root);
      again = true;
    }
  }
}

bool Engine::LoadSceneNow(const std::string& name) {
  Scope scope(*this);
  std::string file, error;
  // The document is read before anything is unloaded, so a scene that cannot be read leaves the
  // running one as it was.
  auto doc = scenes_.Document(name, file, error);
  if (!doc) {
    LogError("scene {} not loaded: {}", name, error);
    return false;
  }
  UnloadScene();
  auto built = BuildObjects(*doc, file, nullptr, true);
  // Build errors are logged but do not stop the load; the objects that were built are used.
  for (const auto& e : built.errors) LogErrorLine(e);
  // Set before Birth, so code that runs there already reads the new scene name.
  activeScene_ = name;
  Birth(built.roots);
  for (auto& s : systems_) s->SceneLoaded();
  return true;
}

void Engine::AdvanceTime(float dt) {
  Time::unscaledDeltaTime = dt;
  Time::deltaTime = dt * Time::timeScale;
  Time::unscaledTime += dt;
  Time::time += Time::deltaTime;
  ++Time::frameCount;
  // The list grows to ten entries, then serves as a ring: the 11th frame overwrites slot 0, which
  // holds the oldest. Dividing by the actual size keeps the average right in the first frames.
  if (recentFrames_.size() < kSmoothFrames)
    recentFrames_.push_back(dt);
  else
    recentFrames_[recentFrameNext_++ % kSmoothFrames] = dt;
  float sum = 0;
  for (float f : recentFrames_) sum += f;
  Time::smoothDeltaTime = sum / static_cast<float>(recentFrames_.size());
}

template <typename F>
void Engine::ForEachRunningComponent(F&& f) {
  // The count is taken up front so that components attached by f do not lengthen the pass; the
  // second bound covers a list that shrinks meanwhile.
  size_t count = components_.size();
  for (size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy_) f(c);
  }
}

void Engine::RunStarts() {
  // Start may create components; they start in a later pass. The two lists trade
  // places each pass, so their storage is kept.
  starting_.swap(pendingStart_);
  pendingStart_.clear();
  for (auto& ref : starting_) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    // Inactive or not yet awoken components go back in the queue and are tried again on each pass
    // until they can start.
    if (!c->isActiveAndEnabled() || !c->awoken_) {
      pendingStart_.push_back(std::move(ref));  // moved, not copied: no count to keep
      continue;
    }
    c->started_ = true;
    c->Start();
  }
  starting_.clear();
}

void Engine::RunFixedSteps() {
  // Time beyond the cap is dropped, so one slow frame cannot pile up ever more steps. With a step
  // of 0.02, a one-second frame leaves 0.25, which runs 12 steps and carries about 0.01 over.
  fixedAccumulator_ = std::min(fixedAccumulator_ + Time::deltaTime, kMaxFixedCatchUp);
  const double step = Time::fixedDeltaTime;
  float frameDelta = Time::deltaTime;
  // timeScale is read again before each step, so a FixedUpdate that sets it to 0 ends the
  // catch-up. The small tolerance keeps rounding from putting off a step that is due.
  while (Time::timeScale > 0 && fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    // FixedUpdate reads the step length from deltaTime; the frame's own value is put back after
    // the loop.
    Time::deltaTime = Time::fixedDeltaTime;
    ForEachRunningComponent([](Component* c) { c->FixedUpdate(); });
    for (auto& s : systems_) s->FixedStep(Time::fixedDeltaTime);
    Time::fixedTime += step;
    ++Time::fixedStepCount;
    routines_.Resume(RoutineScheduler::Phase::FixedStep);
  }
  Time::deltaTime = frameDelta;
}

void Engine::RunInvokes() {
  auto due = [](const PendingInvoke& p) { return Time::time >= p.due - 1e-9; };
  dueInvokes_.clear();
  // Due calls are moved out first, because the calls made below may add to or cancel entries in
  // invokes_.
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (!it->target) {
      it = invokes_.erase(it);
    } else if (due(*it)) {
      dueInvokes_.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : dueInvokes_) {
    Component* c = p.target.get();
    if (!c) continue;
    // The repeat is queued before the call, so the call can cancel it; the name moves
    // on with it and the call reads a copy kept for that.
    invokingMethod_ = p.method;
    // The next time counts from the due time, not from now, so repeats do not drift: due at 1.0
    // with rate 0.5 and run at 1.03, it is next due at 1.5. A repeat runs at most once a frame,
    // even when it is behind.
    if (p.repeatRate > 0)
      invokes_.push_back({p.target, std::move(p.method), p.due + p.repeatRate, p.repeatRate});
    c->CallOperation(invokingMethod_);
  }
  dueInvokes_.clear();
}

void Engine::RunDestroys(bool all) {
  dueDestroys_.clear();
  // The due entries leave the queue before any is carried out, so a Destroy called from OnDestroy
  // is queued for a later run.
  std::erase_if(destroys_, [&](const PendingDestroy& d) {
    if (!d.target) return true;
    if (!all && Time::time < d.due - 1e-9) return false;
    dueDestroys_.push_back(d);
    return true;
  });
  for (auto& d : dueDestroys_) {
    Object* o = d.target.get();
    // An earlier entry may have taken this one along, as when a component and its object are both
    // queued.
    if (!o) continue;
    if (d.isObject)
      DestroyNow(static_cast<GameObject*>(o));
    else
      DestroyNow(static_cast<Component*>(o));
  }
}

void Engine::DestroyNow(Component* c) {
  if (c->destroyed_) return;
  GameObject* owner = c->owner_;
  if (c->enabledCalled_) {
    // Cleared before the call, so OnDisable is not run a second time for the same enabling.
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  ++owner->componentsVersion_;
  routines_.StopAll(c);
  CancelInvokes(c, nullptr);
  std::erase(components_, c);
  ++componentsVersion_;
  auto& list = owner->components_;
  // Drops the owner's pointer to the component, so it has to be the last step that uses c.
  std::erase_if(list, [c](const auto& p) { return p.get() == c; });
}

void Engine::DestroyNow(GameObject* object) {
  if (object->destroyed_) return;
  // Set first: it stops a nested destroy of the same object and hides it from Objects and Roots
  // while callbacks run.
  object->destroyed_ = true;
  object->UpdateActiveInHierarchy();
  // A copy, since each child detaches itself from this object as it is destroyed.
  auto children = object->transform().Children();
  for (Transform* child : children) DestroyNow(child->gameObject());
  // Components go last to first and stay in the object's list until the object itself is released
  // below.
  for (size_t i = object->components_.size(); i-- > 0;) {
    Component* c = object->components_[i].get();
    if (c->awoken_ && !c->destroyed_) c->OnDestroy();
    c->destroyed_ = true;
    ++object->componentsVersion_;
    routines_.StopAll(c);
    CancelInvokes(c, nullptr);
    std::erase(components_, c);
    ++componentsVersion_;
  }
  routines_.StopAllOf(object);
  object->transform().SetParent(nullptr, false);
  std::erase_if(objects_, [object](const auto& p) { return p.get() == object; });
}

void Engine::Frame(float unscaledDeltaTime) {
  Scope scope(*this);
  AdvanceTime(unscaledDeltaTime);
  for (auto& s : systems_) s->BeginFrame();
  if (pendingScene_) {
    std::string name = *pendingScene_;
    // Reset before the load, so a request made while the scene wakes is kept for the next frame.
    pendingScene_.reset();
    LoadSceneNow(name);
  }
  RunStarts();
  RunFixedSteps();
  // A second pass, so components created during the fixed steps can start before this frame's
  // Update.
  RunStarts();
  ForEachRunningComponent([](Component* c) { c->Update(); });
  routines_.Resume(RoutineScheduler::Phase::Frame);
  RunInvokes();
  ForEachRunningComponent([](Component* c) { c->LateUpdate(); });
  for (auto& s : systems_) s->Render();
  routines_.Resume(RoutineScheduler::Phase::EndOfFrame);
  for (auto& s : systems_) s->EndFrame();
  // Comes last, so an object destroyed in Update still takes part in LateUpdate and rendering of
  // this frame.
  RunDestroys(false);
}

void Destroy(GameObject* object, float delay) { Engine::Instance().Destroy(object, delay); }
void Destroy(Component* component, float delay) { Engine::Instance().Destroy(component, delay); }
void DontDestroyOnLoad(GameObject* object) { Engine::Instance().DontDestroyOnLoad(object); }

}  // namespace ef
