/*
 * Enters the mechanics component types and the resets of their statics into the registry, one
 * explicit call each. An entry goes with an EF_COMPONENT or EF_STATIC_RESET block elsewhere, so a
 * new type needs both.
 */
#include "game/mechanics/register_mechanics.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"

namespace ef {

void RegisterMechanics(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, AnimationEvents);
  EF_REGISTER_COMPONENT(registry, controllerRope);
  EF_REGISTER_COMPONENT(registry, controllerRope2);
  EF_REGISTER_COMPONENT(registry, dauxich);
  EF_REGISTER_COMPONENT(registry, Delete);
  EF_REGISTER_COMPONENT(registry, DirectionHandler);
  EF_REGISTER_COMPONENT(registry, dongBang);
  // ExitDoor is abstract, but it declares the fields that OpenDoor and openDoorIce take over
  // through Base<ExitDoor>.
  EF_REGISTER_COMPONENT(registry, ExitDoor);
  EF_REGISTER_COMPONENT(registry, FollowUV);
  EF_REGISTER_COMPONENT(registry, gatCan);
  EF_REGISTER_COMPONENT(registry, KCtext);
  EF_REGISTER_COMPONENT(registry, KimCuong);
  EF_REGISTER_COMPONENT(registry, moveGround);
  EF_REGISTER_COMPONENT(registry, movexich);
  EF_REGISTER_COMPONENT(registry, OpenDoor);
  EF_REGISTER_COMPONENT(registry, openDoorIce);
  EF_REGISTER_COMPONENT(registry, phanLuc);
  EF_REGISTER_COMPONENT(registry, ScrollUV);
  EF_REGISTER_COMPONENT(registry, SelfRotate);
  EF_REGISTER_COMPONENT(registry, ShaderProperties);
  EF_REGISTER_COMPONENT(registry, SimplySpaceship);
  EF_REGISTER_COMPONENT(registry, SkyboxRotate);
  EF_REGISTER_COMPONENT(registry, tanBang);
  EF_REGISTER_COMPONENT(registry, tia);
  EF_REGISTER_COMPONENT(registry, tia2);
  EF_REGISTER_COMPONENT(registry, TiaController);
  EF_REGISTER_COMPONENT(registry, tialv3);
  EF_REGISTER_COMPONENT(registry, xich);
  // Resets are listed for types whose state lives in statics. controllerRope2 keeps its flags in
  // each object and needs none, and ExitDoor leaves its flag to the derived doors, which reset
  // their own.
  EF_REGISTER_STATIC_RESET(controllerRope);
  EF_REGISTER_STATIC_RESET(KCtext);
  EF_REGISTER_STATIC_RESET(OpenDoor);
  EF_REGISTER_STATIC_RESET(openDoorIce);
  EF_REGISTER_STATIC_RESET(xich);
}

}  // namespace ef
