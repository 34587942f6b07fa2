#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace ef {

class LineRenderer;
struct RaycastHit2D;

// A light beam of up to four segments: bent once by a box, then by up to two
// mirrors. Ending on a receiver opens its gate; blue freezes water, red melts snow.
class tia : public Component {
 public:
  Ref<LineRenderer> lr;
  Vec2 huongChieu{1, 0};
  Ref<GameObject> pos12, pos13, pos14;
  Vec2 huongChieu2, huongChieu3, huongChieu4;
  bool tiaxanh = false;  // true: blue
  Ref<GameObject> Rope, pos1, pos2;
  bool move = false;

  void Start() override;
  void Update() override;

 private:
  void Trace();
  void SetPoints(int from, Vec2 point);
  Vec2 AimFrom(Vec2 start, const Ref<GameObject>& marker) const;
};

}  // namespace ef
