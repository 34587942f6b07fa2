/*
 * Counts the diamonds of a level and opens its exits by what is left. Each KimCuong adds itself to
 * the counter in Start and is taken off when a fitting hero touches it; the doors ask the counter
 * through Complete while their hero stands in them. The counter publishes itself as textKC in
 * Awake, because the diamonds look for it in Start and one that finds none is not counted.
 */
#include "game/mechanics/doors_and_diamonds.hpp"

#include <algorithm>
#include <string>

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/ui/text.hpp"
#include "game/state/diamonds.hpp"

namespace ef {

void KCtext::Awake() { textKC = this; }

void KCtext::Start() { blueOK = redOK = whiteOK = false; }

int* KCtext::Count(int type) {
  switch (type) {
    case 0:
      return &kcBl;
    case 1:
      return &kcRe;
    case 2:
      return &kcWh;
    default:
      return nullptr;
  }
}

Text* KCtext::Label(int type) const {
  switch (type) {
    case 0:
      return textBl.get();
    case 1:
      return textRe.get();
    case 2:
      return textWh.get();
    default:
      return nullptr;
  }
}

void KCtext::Show(int type) {
  // Count needs no null test here, since it knows the same three codes as Label.
  if (Text* label = Label(type)) label->text = " " + std::to_string(*Count(type));
}

void KCtext::InitKc(int type) {
  int* count = Count(type);
  if (!count) return;
  ++*count;
  Show(type);
}

// The flags are only ever set here, so a colour with no diamonds completes at
// the first diamond taken of any colour.
void KCtext::DestroyKimcuong(int type) {
  if (int* count = Count(type)) {
    *count = std::max(0, *count - 1);
    Show(type);
  }
  if (kcBl == 0) blueOK = true;
  if (kcRe == 0) redOK = true;
  if (kcWh == 0) whiteOK = true;
}

void KCtext::ForgetKc(int type) {
  if (int* count = Count(type)) {
    *count = std::max(0, *count - 1);
    Show(type);
  }
}

// The flag keeps a colour complete even if its count rises again later; the test for zero covers a
// colour whose flag has not been set yet.
bool KCtext::Complete(int type) const {
  switch (type) {
    case 0:
      return blueOK || kcBl == 0;
    case 1:
      return redOK || kcRe == 0;
    case 2:
      return whiteOK || kcWh == 0;
    default:
      return false;
  }
}

EF_STATIC_RESET(KCtext) { KCtext::textKC = nullptr; }

EF_COMPONENT(KCtext) {
  t.Field("kcBl", &KCtext::kcBl)
      .Field("kcRe", &KCtext::kcRe)
      .Field("kcWh", &KCtext::kcWh)
      .Field("textBl", &KCtext::textBl)
      .Required()
      .Field("textRe", &KCtext::textRe)
      .Required()
      .Field("textWh", &KCtext::textWh)
      .Required()
      .Field("blueOK", &KCtext::blueOK)
      .Field("redOK", &KCtext::redOK)
      .Field("whiteOK", &KCtext::whiteOK)
      .Op("InitKc", &KCtext::InitKc)
      .Op("DestroyKimcuong", &KCtext::DestroyKimcuong);
}

void KimCuong::Start() {
  if (KCtext::textKC) KCtext::textKC->InitKc(index);
}

void KimCuong::OnTriggerEnter2D(Collider2D& other) {
  const std::string& tag = other.gameObject()->tag;
  bool fire = tag == "Player", ice = tag == "PlayerIce";
  bool takes = (index == 0 && ice) || (index == 1 && fire) || (index == 2 && (fire || ice));
  // An object already destroyed is skipped, as a further contact would count and pay for the same
  // diamond again.
  if (!takes || gameObject()->IsDestroyed()) return;
  if (audioDiamond) audioDiamond->Play();
  if (KCtext::textKC) KCtext::textKC->DestroyKimcuong(index);
  // A white diamond pays in the colour of the hero who took it.
  if (fire)
    Diamonds::AddRedDiamonds();
  else
    Diamonds::AddBlueDiamonds();
  gameObject()->SetActive(false);
  Destroy(gameObject());
}

EF_COMPONENT(KimCuong) {
  t.Field("index", &KimCuong::index).Field("audioDiamond", &KimCuong::audioDiamond).Required();
}

void ExitDoor::Awake() {
  anim = gameObject()->GetComponent<Animator>();
  // The flag is static and can outlast a door, so each new door begins by marking itself closed.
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
  // This handler runs repeatedly while the hero stays, so the sound is tied to the change from
  // closed to open. The flag must be set after this test, or the sound would not play.
  if (!OpenFlag() && audioOpen) audioOpen->Play();
  OpenFlag() = true;
}

void ExitDoor::OnTriggerExit2D(Collider2D& other) {
  // Only the door's own hero closes it by leaving; anything else may pass through without effect.
  if (other.gameObject()->tag != HeroTag()) return;
  Show(false);
  OpenFlag() = false;
}

EF_COMPONENT(ExitDoor) { t.Field("anim", &ExitDoor::anim).Field("audioOpen", &ExitDoor::audioOpen); }

EF_STATIC_RESET(OpenDoor) { OpenDoor::openFire = false; }

EF_COMPONENT(OpenDoor) { t.Base<ExitDoor>(); }

EF_STATIC_RESET(openDoorIce) { openDoorIce::openIce = false; }

EF_COMPONENT(openDoorIce) { t.Base<ExitDoor>(); }

}  // namespace ef
