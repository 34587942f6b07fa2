/*
 * Offers the destruction of the component's own object as a named operation.
 */
#include "game/mechanics/delete.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"

namespace ef {

void Delete::DestroyNow() { Destroy(gameObject()); }

EF_COMPONENT(Delete) { t.Op("DestroyNow", &Delete::DestroyNow); }

}  // namespace ef
