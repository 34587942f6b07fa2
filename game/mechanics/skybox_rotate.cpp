/*
 * Copies the rotation of `Planet` onto this object every frame, and leaves it alone while `Planet`
 * is unset.
 */
#include "game/mechanics/skybox_rotate.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"

namespace ef {

void SkyboxRotate::Update() {
  if (Planet) transform().SetRotation(Planet->transform().Rotation());
}

EF_COMPONENT(SkyboxRotate) { t.Field("Planet", &SkyboxRotate::Planet).Required(); }

}  // namespace ef
