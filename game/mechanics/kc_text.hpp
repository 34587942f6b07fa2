#pragma once

#include "engine/core/component.hpp"

namespace ef {

class Text;

// The level's diamond counter: how many diamonds of each colour remain, and
// whether each colour is complete (which is what opens the doors).
class KCtext : public Component {
 public:
  static inline Ref<KCtext> textKC;
  int kcBl = 0, kcRe = 0, kcWh = 0;
  Ref<Text> textBl, textRe, textWh;
  bool blueOK = false, redOK = false, whiteOK = false;

  void Awake() override;
  void Start() override;
  // Colour codes: 0 blue, 1 red, 2 white; any other code counts nowhere.
  void InitKc(int type);
  void DestroyKimcuong(int type);

 private:
  int* Count(int type);
  Text* Label(int type) const;
  void Show(int type);
};

}  // namespace ef
