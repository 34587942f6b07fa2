#pragma once

#include "engine/core/component.hpp"

namespace ef {

class LineRenderer;

// A beam of up to two segments, bent once by a mirror, that drives up to three
// gates: the first by where its first segment ends, the other two by where the
// mirrored segment ends.
class tia2 : public Component {
 public:
  Ref<LineRenderer> lr, lr2;
  Ref<GameObject> pos1, pos2, pos3;
  Ref<GameObject> Rope, posR1, posR2;
  Ref<GameObject> Rope2, posR3, posR4;
  Ref<GameObject> Rope3, posR5, posR6;
  bool move = false, move2 = false, move3 = false;
  bool ler2 = false;  // the mirrored segment is drawn

  void Start() override;
  void Update() override;

 private:
  void Trace();
};

}  // namespace ef
