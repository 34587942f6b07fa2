#include "net/client/is_online.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "net/client/body_2d_synchroniser.hpp"
#include "net/client/network_identity.hpp"
#include "net/client/online_mode.hpp"
#include "net/client/transform_synchroniser.hpp"

namespace ef::net {

EF_COMPONENT(IsOnline) {}

void IsOnline::Awake() {
  if (OnlineMode::IsOnline()) return;
  GameObject* object = gameObject();
  // Switched off at once, so nothing of this frame sees them; gone at its end.
  auto remove = [](Component* c) {
    if (!c) return;
    c->SetEnabled(false);
    ef::Destroy(c);
  };
  remove(object->GetComponent<TransformSynchroniser>());
  remove(object->GetComponent<Body2DSynchroniser>());
  remove(object->GetComponent<NetworkIdentity>());
  SetEnabled(false);
}

}  // namespace ef::net
