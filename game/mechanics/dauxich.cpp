/*
 * Lets a collision with a "pos" object control the shared xich::len: touching it clears the flag,
 * leaving it sets the flag, other contacts are ignored.
 */
#include "game/mechanics/dauxich.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/collision_2d.hpp"
#include "game/mechanics/xich.hpp"

namespace ef {

void dauxich::OnCollisionEnter2D(const Collision2D& c) {
  if (c.gameObject && c.gameObject->tag == "pos") xich::len = false;
}

void dauxich::OnCollisionExit2D(const Collision2D& c) {
  if (c.gameObject && c.gameObject->tag == "pos") xich::len = true;
}

EF_COMPONENT(dauxich) {}

}  // namespace ef
