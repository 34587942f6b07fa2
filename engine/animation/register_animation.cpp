/*
 * Registers the Animator component type with the registry passed in.
 */
#include "engine/animation/register_animation.hpp"

#include "engine/core/registration.hpp"

namespace ef {

void RegisterAnimation(TypeRegistry& registry) { EF_REGISTER_COMPONENT(registry, Animator); }

}  // namespace ef
