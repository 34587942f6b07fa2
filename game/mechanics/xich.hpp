#pragma once

#include "engine/core/component.hpp"

namespace ef {

class CapsuleCollider2D;
class SpriteRenderer;

// One chain of a level. While the shared flag `len` is set every chain grows or
// shrinks by a fixed step per frame; the first one to reach its limit stops them all.
class xich : public Component {
 public:
  static inline bool len = false;  // the chains are moving

  Ref<SpriteRenderer> sr;
  Ref<CapsuleCollider2D> col;
  bool xichlen = false;  // true: this chain shortens; false: it lengthens

  void Start() override;
  void Update() override;
};

}  // namespace ef
