/*
 * Registers the library's components and the OnlineMode reset one by one, so a component added to
 * the library needs its own line here.
 */
#include "net/client/register_client.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"

namespace ef::net {

void RegisterNetClient(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, Body2DSynchroniser);
  EF_REGISTER_COMPONENT(registry, IsOnline);
  EF_REGISTER_COMPONENT(registry, NetworkIdentity);
  EF_REGISTER_COMPONENT(registry, TransformSynchroniser);
  EF_REGISTER_STATIC_RESET(OnlineMode);
}

}  // namespace ef::net
