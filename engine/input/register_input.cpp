/*
 * Adds the reset of Input's static state; the registry goes unused.
 */
#include "engine/input/register_input.hpp"

#include "engine/core/statics.hpp"

namespace ef {

void RegisterInput(TypeRegistry&) { EF_REGISTER_STATIC_RESET(Input); }

}  // namespace ef
