#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/value.hpp"

namespace ef {

class GameObject;

// A listener bound in scene data: calls `method` of the `component` on `target`
// with a constant argument, or with the event's own value when `dynamic`.
struct PersistentCall {
  Ref<GameObject> target;
  std::string targetPath;
  std::string component;
  std::string method;
  Value argument;
  bool dynamic = false;
};

// Runs one persistent call; returns false (and logs why) when it cannot.
bool InvokePersistentCall(const PersistentCall& call, const Value& eventValue);

// A list of listeners, such as a button's click listeners or a toggle's change
// listeners. Listeners bound in the scene stay; RemoveAllListeners drops only
// those added by code, which is how a shared panel rebinds its buttons.
template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  std::uint64_t AddListener(Listener listener) {
    listeners_.push_back({++nextId_, std::move(listener)});
    return nextId_;
  }
  void RemoveListener(std::uint64_t id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  std::vector<PersistentCall>& persistent() { return persistent_; }
  const std::vector<PersistentCall>& persistent() const { return persistent_; }

  void Invoke(Args... args) {
    Value eventValue = ToValue(args...);
    auto persistent = persistent_;
    for (const auto& call : persistent) InvokePersistentCall(call, eventValue);
    auto listeners = listeners_;
    for (auto& entry : listeners) entry.listener(args...);
  }

 private:
  struct Entry {
    std::uint64_t id;
    Listener listener;
  };
  static Value ToValue() { return {}; }
  template <typename A>
  static Value ToValue(const A& a) {
    if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int> || std::is_same_v<A, float> ||
                  std::is_same_v<A, std::string>)
      return Value(a);
    else
      return {};
  }

  std::vector<PersistentCall> persistent_;
  std::vector<Entry> listeners_;
  std::uint64_t nextId_ = 0;
};

}  // namespace ef
