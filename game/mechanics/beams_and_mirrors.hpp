#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/raycast_hit_2d.hpp"

namespace ef {

class LineRenderer;

// What a beam does where it ends: a blue beam freezes the water it hits, a red one
// melts the snow; anything else is left alone.
void ApplyBeamHit(const RaycastHit2D& hit, bool blue);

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

// A straight beam that freezes the water it hits (blue) or melts the snow (red).
class tialv3 : public Component {
 public:
  Ref<LineRenderer> lr;
  Ref<GameObject> pos1, pos2;  // cast from pos2 toward pos1
  bool tiado = false;          // true: red

  void Start() override;
  void Update() override;
};

// A sliding handle that turns one or two mirrors by how far it has been pushed.
class TiaController : public Component {
 public:
  float angle = 0;  // degrees per unit of handle travel
  Ref<GameObject> guong, guong2;
  float x = 0;

  void Start() override;
  void Update() override;
};

}  // namespace ef
