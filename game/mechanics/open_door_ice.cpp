#include "game/mechanics/open_door_ice.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/mechanics/door_animation.hpp"
#include "game/mechanics/kc_text.hpp"

namespace ef {

void openDoorIce::Awake() {
  anim = gameObject()->GetComponent<Animator>();
  openIce = false;
}

void openDoorIce::OnTriggerStay2D(Collider2D& other) {
  auto* counter = KCtext::textKC.get();
  if (other.gameObject()->tag != "PlayerIce" || !counter || !counter->blueOK || !counter->whiteOK) return;
  ShowDoorOpen(anim.get(), true);
  if (!openIce && audioOpen) audioOpen->Play();
  openIce = true;
}

void openDoorIce::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject()->tag != "PlayerIce") return;
  ShowDoorOpen(anim.get(), false);
  openIce = false;
}

EF_STATIC_RESET { openDoorIce::openIce = false; }

EF_COMPONENT(openDoorIce) { t.Field("anim", &openDoorIce::anim).Field("audioOpen", &openDoorIce::audioOpen); }

}  // namespace ef
