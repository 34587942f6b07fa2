/*
 * Maps view ids to live identities and hands out new ids. The map fills lazily: a lookup that
 * misses or meets a dead entry triggers one scan of the engine's objects. Retired identities carry
 * a mark, since a scan can still meet their objects until these are destroyed. A second map holds
 * this device's own instantiated roots, so that vanished ones can be reported once.
 */
#include "net/client/view_registry.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "net/proto/protocol_version.hpp"

namespace ef::net {

NetworkIdentity* ViewRegistry::Find(int viewId) {
  auto it = views_.find(viewId);
  if (it == views_.end() || !it->second) {
    Rescan();
    it = views_.find(viewId);
  }
  return it == views_.end() ? nullptr : it->second.get();
}

void ViewRegistry::Add(NetworkIdentity* identity) { views_[identity->viewId] = identity; }

void ViewRegistry::Retire(GameObject* object) {
  for (NetworkIdentity* identity : object->GetComponentsInChildren<NetworkIdentity>(true)) {
    identity->retired_ = true;
    auto it = views_.find(identity->viewId);
    // The id may by now belong to another identity, which must stay registered.
    if (it != views_.end() && it->second.get() == identity) views_.erase(it);
  }
}

void ViewRegistry::Rescan() {
  std::erase_if(views_, [](const auto& entry) { return !entry.second; });
  if (!Engine::Exists()) return;
  for (NetworkIdentity* identity : FindObjectsOfType<NetworkIdentity>(true)) {
    if (identity->viewId <= 0 || identity->retired_) continue;
    auto [it, added] = views_.emplace(identity->viewId, identity);
    if (!added && it->second.get() != identity)
      LogError("network: {} and {} both have view id {}; calls go to the first",
               it->second->gameObject()->Path(), identity->gameObject()->Path(), identity->viewId);
  }
}

std::vector<NetworkIdentity*> ViewRegistry::All() {
  std::vector<NetworkIdentity*> out;
  for (const auto& [id, ref] : views_)
    if (ref) out.push_back(ref.get());
  return out;
}

// The ids are not entered in views_ here; until Add, only the advance of nextSlot_ keeps the next
// call from starting on them.
int ViewRegistry::Allocate(int actor, int count) {
  const int slots = static_cast<int>(wire::kViewsPerActor) - 1;
  if (actor <= 0 || count <= 0 || count > slots) return 0;
  const int base = actor * static_cast<int>(wire::kViewsPerActor);
  for (int tried = 0; tried < slots; ++tried) {
    // Slots run from 1 to 999 and wrap: from nextSlot_ 999 the tries are 999, 1, 2 and so on.
    const int first = (nextSlot_ + tried - 1) % slots + 1;
    // A block cannot wrap: with count 3, slot 997 is the last start that fits.
    if (first + count - 1 > slots) continue;
    bool free = true;
    for (int i = 0; i < count && free; ++i) {
      auto it = views_.find(base + first + i);
      free = it == views_.end() || !it->second;
    }
    if (!free) continue;
    nextSlot_ = first + count > slots ? 1 : first + count;
    return base + first;
  }
  return 0;
}

void ViewRegistry::AddOwnedRoot(NetworkIdentity* root) { ownedRoots_[root->viewId] = root; }

std::vector<int> ViewRegistry::TakeVanishedOwnedRoots() {
  std::vector<int> gone;
  for (auto it = ownedRoots_.begin(); it != ownedRoots_.end();) {
    if (it->second && !it->second->retired_) {
      ++it;
      continue;
    }
    // A root that still exists but is retired is dropped unreported; an id is returned only when
    // its reference reads null.
    if (!it->second) gone.push_back(it->first);
    it = ownedRoots_.erase(it);
  }
  return gone;
}

}  // namespace ef::net
