#include "game/mechanics/open_door.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/mechanics/door_animation.hpp"
#include "game/mechanics/kc_text.hpp"

namespace ef {

void ShowDoorOpen(Animator* anim, bool open) {
  if (!anim) return;
  anim->SetBool("isOpen", open);
  anim->SetBool("isClose", !open);
}

void OpenDoor::Awake() {
  anim = gameObject()->GetComponent<Animator>();
  openFire = false;
}

void OpenDoor::OnTriggerStay2D(Collider2D& other) {
  auto* counter = KCtext::textKC.get();
  if (other.gameObject()->tag != "Player" || !counter || !counter->redOK || !counter->whiteOK) return;
  ShowDoorOpen(anim.get(), true);
  if (!openFire && audioOpen) audioOpen->Play();
  openFire = true;
}

// Walking out closes the door again: both heroes must stand in their doors at once.
void OpenDoor::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject()->tag != "Player") return;
  ShowDoorOpen(anim.get(), false);
  openFire = false;
}

EF_STATIC_RESET { OpenDoor::openFire = false; }

EF_COMPONENT(OpenDoor) { t.Field("anim", &OpenDoor::anim).Field("audioOpen", &OpenDoor::audioOpen); }

}  // namespace ef
