/*
 * Counts a diamond in at start; when a hero allowed its colour touches it, counts it out, credits
 * that hero and removes the object.
 */
#include "game/mechanics/kim_cuong.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/mechanics/kc_text.hpp"
#include "game/state/diamonds.hpp"

namespace ef {

void KimCuong::Start() {
  if (KCtext::textKC) KCtext::textKC->InitKc(index);
}

void KimCuong::OnTriggerEnter2D(Collider2D& other) {
  const std::string& tag = other.gameObject()->tag;
  bool fire = tag == "Player", ice = tag == "PlayerIce";
  bool takes = (index == 0 && ice) || (index == 1 && fire) || (index == 2 && (fire || ice));
  // A diamond already taken can still be reported as touched, for example when both heroes reach a
  // white one together; the IsDestroyed test keeps it from being counted and paid twice.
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

}  // namespace ef
