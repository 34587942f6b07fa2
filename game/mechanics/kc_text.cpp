/*
 * Keeps the diamond counts, their labels and the completion flags behind one shared reference.
 * Diamonds count themselves in through InitKc and out through DestroyKimcuong, and the exit doors
 * read the flags.
 */
#include "game/mechanics/kc_text.hpp"

#include <algorithm>
#include <string>

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/ui/text.hpp"

namespace ef {

// KimCuong::Start registers through this reference, so it must be set before a diamond starts, or
// that diamond goes uncounted.
void KCtext::Awake() { textKC = this; }

// Leaves the counts alone, since diamonds may already have added themselves.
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
  // Count is dereferenced unchecked because Label accepts the same codes; a code added to Label
  // alone would dereference null.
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
  // These tests run for an unknown code too, and a later InitKc does not clear a flag.
  if (kcBl == 0) blueOK = true;
  if (kcRe == 0) redOK = true;
  if (kcWh == 0) whiteOK = true;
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

}  // namespace ef
