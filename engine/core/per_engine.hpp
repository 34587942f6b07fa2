#pragma once

#include <fmt/format.h>

#include <atomic>
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ef {

class Engine;

// The values every engine keeps a copy of: one slot per PerEngine, made on
// first use from the PerEngine's start value.
class EngineLocals {
 public:
  template <typename T>
  T& Get(size_t slot, const T& initial) {
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    if (!slots_[slot]) slots_[slot] = std::make_unique<Slot<T>>(initial);
    return static_cast<Slot<T>*>(slots_[slot].get())->value;
  }

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
  };
  template <typename T>
  struct Slot : SlotBase {
    explicit Slot(const T& v) : value(v) {}
    T value;
  };
  std::vector<std::unique_ptr<SlotBase>> slots_;
};

// The engine running on this thread (the one whose frame, load or scope is
// under way), or null; with none, per-engine values read the process's copy.
EngineLocals* CurrentEngineLocals();
void SetCurrentEngineLocals(EngineLocals* locals);

inline size_t NextEngineSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

// A static of a class that every engine holds its own copy of, so two devices
// run side by side in one process while code reads it as one static:
//   static inline PerEngine<bool> canMove{true};
//   if (FireController::canMove) ...; FireController::canMove = false;
// Members of a class value are reached with `->` (`IsMultiplayer::currentMap->empty()`).
template <typename T>
class PerEngine {
 public:
  PerEngine() : PerEngine(T{}) {}
  explicit PerEngine(T initial) : initial_(initial), outside_(std::move(initial)), slot_(NextEngineSlot()) {}
  PerEngine(const PerEngine&) = delete;

  // The current engine's copy.
  T& Value() const {
    EngineLocals* locals = CurrentEngineLocals();
    return locals ? locals->Get<T>(slot_, initial_) : outside_;
  }
  operator T&() const { return Value(); }
  PerEngine& operator=(T value) {
    Value() = std::move(value);
    return *this;
  }
  PerEngine& operator=(const PerEngine& other) {
    Value() = other.Value();
    return *this;
  }
  explicit operator bool() const requires(!std::same_as<T, bool> && std::is_constructible_v<bool, const T&>) {
    return static_cast<bool>(Value());
  }
  // A handle's raw pointer, as the handle itself gives it.
  auto get() const requires requires(T& t) { t.get(); }
  { return Value().get(); }
  // Pointers and handles pass `->` and `*` on to what they point at.
  decltype(auto) operator->() const {
    if constexpr (std::is_pointer_v<T> || requires(T & t) { t.operator->(); })
      return (Value());
    else
      return &Value();
  }
  decltype(auto) operator*() const requires requires(T& t) { *t; }
  { return *Value(); }
  template <typename I>
  decltype(auto) operator[](const I& index) const requires requires(T& t, const I& i) {
    t[i];
  }
  { return Value()[index]; }
  template <typename U>
  requires(!std::is_same_v<U, PerEngine> && std::equality_comparable_with<T, U>) bool operator==(
      const U& other) const {
    return Value() == other;
  }

 private:
  T initial_;
  mutable T outside_;
  size_t slot_;
};

// Writes the current engine's copy into a JSON value (found by the JSON library).
template <typename Json, typename T>
void to_json(Json& json, const PerEngine<T>& value) {
  json = value.Value();
}

}  // namespace ef

template <typename T, typename Char>
struct fmt::formatter<ef::PerEngine<T>, Char> : fmt::formatter<T, Char> {
  template <typename Context>
  auto format(const ef::PerEngine<T>& value, Context& ctx) const {
    return fmt::formatter<T, Char>::format(value.Value(), ctx);
  }
};
