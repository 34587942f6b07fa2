#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace ef {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until };

// A timed sequence written as a C++20 coroutine:
//   Routine Victory() { co_await Seconds(2); ShowPanel(); }
// Started with Component::StartRoutine; it runs at once up to its first wait.
// Awaiting another Routine runs it to its end before the caller goes on.
class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    long frame = 0;
    std::function<bool()> predicate;
    std::coroutine_handle<promise_type> child;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent) { parent.promise().child = Release(); }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
void SetWait(Routine::promise_type& p, WaitKind kind, double amount);
}

struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

// Waits the given seconds of scaled time (never ends while the time scale is 0).
struct Seconds : WaitBase {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise(), WaitKind::Seconds, seconds); }
};

// Waits the given seconds of real time, whatever the time scale.
struct RealSeconds : WaitBase {
  explicit RealSeconds(double s) : seconds(s) {}
  double seconds;
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h.promise(), WaitKind::RealSeconds, seconds);
  }
};

struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise(), WaitKind::NextFrame, 0); }
};

// Resumes after the frame has been drawn.
struct EndOfFrame : WaitBase {
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise(), WaitKind::EndOfFrame, 0); }
};

// Resumes after the next physics step.
struct FixedStep : WaitBase {
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise(), WaitKind::FixedStep, 0); }
};

// Resumes on the first frame where the predicate holds.
struct Until : WaitBase {
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  void await_suspend(Routine::Handle h) {
    h.promise().predicate = std::move(predicate);
    detail::SetWait(h.promise(), WaitKind::Until, 0);
  }
};

}  // namespace ef
