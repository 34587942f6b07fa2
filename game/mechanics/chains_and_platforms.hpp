#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

class CapsuleCollider2D;
class SpriteRenderer;

// One chain of a level. While the shared flag `len` is set every chain grows or
// shrinks by a fixed step per frame; the first one to reach its limit stops them all.
class xich : public Component {
 public:
  static inline PerEngine<bool> len{false};  // the chains are moving

  Ref<SpriteRenderer> sr;
  Ref<CapsuleCollider2D> col;
  bool xichlen = false;  // true: this chain shortens; false: it lengthens

  void Start() override;
  void Update() override;
};

// A chain head: the chains stand still while it touches a "pos" anchor and run
// while it is off one.
class dauxich : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D& c) override;
  void OnCollisionExit2D(const Collision2D& c) override;
};

// Makes a chain's links run along it while the chains move.
class movexich : public Component {
 public:
  float scrollSpeed = 0;
  Ref<SpriteRenderer> rend;

  void Start() override;
  void Update() override;
};

// A platform that shuttles between two points forever at 1 unit per second.
class moveGround : public Component {
 public:
  Ref<GameObject> pos1, pos2;
  Vec3 pos;  // where it heads now

  void Start() override;
  void Update() override;
};

}  // namespace ef
