/*
 * Runs coroutines piece by piece, from one wait to the next. Start stores a routine as an entry
 * and drives it to its first wait; from then on each Resume pass asks Due whether the innermost
 * routine's wait is over and hands the entry to Drive if so. The awaits leave their terms in the
 * promise through SetWait. Kill compacts the list only while no pass is under way, because Resume
 * walks it by index.
 */
#include "engine/core/routine_scheduler.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace ef {

// Once the error is logged the coroutine reaches its final suspend point and counts as done, so a
// routine awaiting it goes on as if it had ended normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError("routine failed: {}", e.what());
  } catch (...) {
    LogError("routine failed");
  }
}

namespace detail {
// The counter is stamped when the wait begins and Due asks for a larger one, so even Seconds(0)
// lasts until the next frame. With Time::time at 10, Seconds(2) sets `until` to 12.
void SetWait(Routine::promise_type& p, WaitKind kind, double amount) {
  p.wait = kind;
  p.frame = kind == WaitKind::FixedStep ? Time::fixedStepCount : Time::frameCount;
  if (kind == WaitKind::Seconds) p.until = Time::time + amount;
  if (kind == WaitKind::RealSeconds) p.until = Time::unscaledTime + amount;
}
}  // namespace detail

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, std::string name) {
  auto handle = routine.Release();
  if (!handle) return {};
  auto entry = std::make_unique<Entry>();
  // Ids count up from 1, which leaves 0 for the empty handle returned above.
  entry->id = ++nextId_;
  entry->owner = owner;
  entry->ownerRaw = owner;
  entry->name = std::move(name);
  entry->stack.push_back(handle);
  const RoutineHandle started{entry->id};
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  // A routine that ends in its first step (or deactivates its own object) is
  // gone once Drive returns, so the handle is taken before.
  Drive(e);
  return started;
}

void RoutineScheduler::Drive(Entry& entry) {
  entry.running = true;
  while (!entry.dead && !entry.stack.empty()) {
    Routine::Handle top = entry.stack.back();
    top.resume();
    if (entry.dead) break;
    if (top.done()) {
      top.destroy();
      entry.stack.pop_back();
      continue;
    }
    // An awaited routine starts within this same call, and when it ends the loop resumes its
    // caller at once instead of waiting for a frame.
    if (auto child = top.promise().child) {
      top.promise().child = {};
      entry.stack.push_back(child);
      continue;
    }
    break;
  }
  entry.running = false;
  // Kill may free the entry, so nothing may touch it after this.
  if (entry.dead || entry.stack.empty()) Kill(entry);
}

void RoutineScheduler::Kill(Entry& entry) {
  entry.dead = true;
  if (entry.running) return;  // finished by Drive once the routine suspends
  // Innermost first, since a sub-routine may hold references to its caller's locals.
  for (auto it = entry.stack.rbegin(); it != entry.stack.rend(); ++it) it->destroy();
  entry.stack.clear();
  if (passes_ == 0) std::erase_if(entries_, [](const auto& e) { return e->dead && e->stack.empty(); });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->id == handle.id && !entries_[i]->dead) return Kill(*entries_[i]);
}

void RoutineScheduler::Stop(const Component* owner, const std::string& name) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->ownerRaw == owner && entries_[i]->name == name && !entries_[i]->dead) Kill(*entries_[i]);
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->ownerRaw == owner && !entries_[i]->dead) Kill(*entries_[i]);
}

void RoutineScheduler::StopAllOf(const GameObject* object) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.dead) continue;
    Component* c = e.owner.get();
    if (!c || c->gameObject() == object) Kill(e);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->id == handle.id && !e->dead; });
}

int RoutineScheduler::Count() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

bool RoutineScheduler::Due(const Entry& entry, Phase phase) const {
  const auto& p = entry.stack.back().promise();
  switch (p.wait) {
    case WaitKind::FixedStep:
      return phase == Phase::FixedStep && Time::fixedStepCount > p.frame;
    case WaitKind::EndOfFrame:
      // No counter is needed: a pass visits an entry once, so a routine that waits for EndOfFrame
      // again while resumed here is met by the next such pass.
      return phase == Phase::EndOfFrame;
    case WaitKind::None:
    case WaitKind::NextFrame:
      return phase == Phase::Frame && Time::frameCount > p.frame;
    case WaitKind::Seconds:
      return phase == Phase::Frame && Time::frameCount > p.frame && Time::time >= p.until - 1e-9;
    case WaitKind::RealSeconds:
      return phase == Phase::Frame && Time::frameCount > p.frame && Time::unscaledTime >= p.until - 1e-9;
    case WaitKind::Until:
      // An empty predicate never comes due; a set one is first called on a later frame than the
      // await.
      return phase == Phase::Frame && Time::frameCount > p.frame && p.predicate && p.predicate();
  }
  return false;
}

void RoutineScheduler::Resume(Phase phase) {
  ++passes_;
  // Entries added during the pass lie beyond this count; Start has already run them to their first
  // wait.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.dead || e.stack.empty()) continue;
    if (!e.owner) {
      Kill(e);
      continue;
    }
    if (Due(e, phase)) Drive(e);
  }
  --passes_;
  if (passes_ == 0) std::erase_if(entries_, [](const auto& e) { return e->dead && e->stack.empty(); });
}

void RoutineScheduler::Clear() {
  for (auto& e : entries_) {
    if (e->running) continue;
    for (auto it = e->stack.rbegin(); it != e->stack.rend(); ++it) it->destroy();
    e->stack.clear();
  }
  entries_.clear();
}

}  // namespace ef
