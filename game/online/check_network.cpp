/*
 * Polls whether the device has a way out to the internet and acts on the answer. CheckNetwork
 * raises an event at each change, while CheckNewtorkAllScenes loads the first scene when an online
 * game finds no connection. Both ask Reachability, which uses the check put in its place or else
 * the routing table; a default route shows that a way out exists, not that a server answers.
 */
#include "game/online/check_network.hpp"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/statics.hpp"
#include "net/client/online_mode.hpp"

namespace ef {
namespace {

// /proc/net/route lists one route a line; a destination of 00000000 is the default route.
bool HasDefaultRoute() {
  // If the file cannot be opened, no line is read and the answer is false, the same as offline.
  std::ifstream routes("/proc/net/route");
  std::string line;
  std::getline(routes, line);  // the header
  while (std::getline(routes, line)) {
    std::istringstream fields(line);
    std::string iface, destination;
    if (fields >> iface >> destination && destination == "00000000") return true;
  }
  return false;
}

}  // namespace

bool Reachability::InternetReachable() {
  const std::function<bool()>& check = check_;
  return check ? check() : HasDefaultRoute();
}

void CheckNetwork::Start() {
  // Starts as the opposite of the real state so that the first pass of Watch sees a change: with a
  // connection, isOnline begins as false and onNetworkAvailable is raised.
  isOnline = !Reachability::InternetReachable();
  StartRoutine(Watch(), "Watch");
}

Routine CheckNetwork::Watch() {
  co_await EndOfFrame();
  for (;;) {
    if (Reachability::InternetReachable()) {
      if (!isOnline) {
        // The flag changes before the event, so a listener that reads isOnline sees the new state.
        isOnline = true;
        onNetworkAvailable.Invoke();
        LogDebug("Run OnNetworkAvailable");
      }
      LogDebug("Network available");
    } else {
      if (isOnline) {
        isOnline = false;
        onNetworkNotAvailable.Invoke();
        LogDebug("Run OnNetworkNotAvailable");
      }
      LogDebug("Network not available");
    }
    co_await Seconds(time);
  }
}

void CheckNewtorkAllScenes::Awake() { KeepFirstInstance(instance, this); }

void CheckNewtorkAllScenes::Start() {
  // A copy that did not become the instance starts no loop, which keeps the checks to one per
  // period.
  if (instance.Value() == this) StartRoutine(Watch(), "Watch");
}

void CheckNewtorkAllScenes::OnDestroy() {
  if (instance.Value() == this) instance = nullptr;
}

// Only while online: a local player without internet plays on undisturbed.
bool CheckNewtorkAllScenes::CheckOnce() {
  // Build index 0 is the scene this check leads to; without the test it would be loaded again at
  // every pass while offline.
  if (!net::OnlineMode::IsOnline() || SceneManager::GetActiveScene().buildIndex == 0) return false;
  if (Reachability::InternetReachable()) return false;
  Log("no internet while online: back to the first scene");
  SceneManager::LoadScene(0);
  return true;
}

Routine CheckNewtorkAllScenes::Watch() {
  for (;;) {
    CheckOnce();
    co_await RealSeconds(time);
  }
}

EF_STATIC_RESET(Reachability) { Reachability::SetCheck(nullptr); }
EF_STATIC_RESET(CheckNewtorkAllScenes) { CheckNewtorkAllScenes::instance = nullptr; }

EF_COMPONENT(CheckNetwork) {
  t.Field("time", &CheckNetwork::time)
      .Field("isOnline", &CheckNetwork::isOnline)
      .Field("onNetworkAvailable", &CheckNetwork::onNetworkAvailable)
      .Field("onNetworkNotAvailable", &CheckNetwork::onNetworkNotAvailable);
}

EF_COMPONENT(CheckNewtorkAllScenes) { t.Field("time", &CheckNewtorkAllScenes::time); }

}  // namespace ef
