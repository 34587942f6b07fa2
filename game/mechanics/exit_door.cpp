/*
 * Turns trigger contact with a hero into the animator's two bools and the door's open flag.
 * Derived doors supply the hero tag, the colour test and the flag, so the handlers here serve each
 * of them.
 */
#include "game/mechanics/exit_door.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/mechanics/kc_text.hpp"

namespace ef {

void ExitDoor::Awake() {
  anim = gameObject()->GetComponent<Animator>();
  OpenFlag() = false;
}

void ExitDoor::Show(bool open) {
  if (!anim) return;
  anim->SetBool("isOpen", open);
  anim->SetBool("isClose", !open);
}

void ExitDoor::OnTriggerStay2D(Collider2D& other) {
  auto* counter = KCtext::textKC.get();
  if (other.gameObject()->tag != HeroTag() || !counter || !ColoursComplete(*counter)) return;
  Show(true);
  // The handler repeats while the hero stays, so the flag is tested before it is set; that way the
  // sound plays once per opening.
  if (!OpenFlag() && audioOpen) audioOpen->Play();
  OpenFlag() = true;
}

void ExitDoor::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject()->tag != HeroTag()) return;
  Show(false);
  OpenFlag() = false;
}

EF_COMPONENT(ExitDoor) { t.Field("anim", &ExitDoor::anim).Field("audioOpen", &ExitDoor::audioOpen); }

}  // namespace ef
