#pragma once

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

// Whether the device can reach the internet: a default route in the kernel's routing
// table. Tests put their own answer in its place.
class Reachability {
 public:
  static bool InternetReachable();
  static void SetCheck(std::function<bool()> check) { check_ = std::move(check); }

 private:
  static inline PerEngine<std::function<bool()>> check_;
};

// Raises onNetworkAvailable or onNetworkNotAvailable when the device goes on or off
// line; the first check after start always raises the one that matches.
class CheckNetwork : public Component {
 public:
  float time = 3;
  bool isOnline = false;
  Event<> onNetworkAvailable;
  Event<> onNetworkNotAvailable;

  void Start() override;

 private:
  Routine Watch();
};

// Survives scene loads, one per process: while the game is online, a device that
// loses the internet goes back to the first scene. Local play never depends on it.
class CheckNewtorkAllScenes : public Component {
 public:
  static inline PerEngine<CheckNewtorkAllScenes*> instance{nullptr};
  float time = 3;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // One check: true when it sent the player back to the first scene.
  bool CheckOnce();

 private:
  Routine Watch();
};

}  // namespace ef
