#pragma once

#include <map>
#include <vector>

#include "engine/core/object.hpp"
#include "net/client/network_identity.hpp"

namespace ef::net {

// The networked objects of one device by view id. Scene objects are found by
// scanning the engine's objects (after a scene load, and when an id is not
// known); instantiated ones are added as they are made. Entries of destroyed
// objects read as null and are swept.
class ViewRegistry {
 public:
  NetworkIdentity* Find(int viewId);
  void Add(NetworkIdentity* identity);
  // Takes the object's identities out at once (their objects go at the end of the frame).
  void Retire(GameObject* object);
  // Registers every live identity with an id; reports two objects with one id.
  void Rescan();
  std::vector<NetworkIdentity*> All();

  // `count` consecutive free ids in `actor`'s range, 0 when it is full. Ids are
  // handed out in turn before any is used again, so a late message for a
  // destroyed object does not reach a newer one.
  int Allocate(int actor, int count);

  // Instantiated objects this device made, by first view id: those whose object
  // is gone (ended with the scene, or destroyed by game code) are taken out and
  // returned, so the room can forget them too.
  void AddOwnedRoot(NetworkIdentity* root);
  std::vector<int> TakeVanishedOwnedRoots();
  void ClearOwnedRoots() { ownedRoots_.clear(); }

 private:
  std::map<int, Ref<NetworkIdentity>> views_;
  std::map<int, Ref<NetworkIdentity>> ownedRoots_;
  int nextSlot_ = 1;
};

}  // namespace ef::net
