/*
 * Resizes a chain's sprite and capsule collider together, frame by frame, while the shared flag
 * `len` is set. Each chain takes its direction from its own `xichlen`.
 */
#include "game/mechanics/xich.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/physics/capsule_collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace ef {
namespace {

// Steps are per frame, whatever the frame's length.
constexpr float kSpriteStep = 0.005f, kColliderStep = 0.01f;
constexpr float kShortSprite = 0.35f, kShortCollider = 1.f;
// Between the two sprite limits lie 4.65 units, so a full run takes about 930 frames.
constexpr float kLongSprite = 5.f, kLongCollider = 8.2f;

}  // namespace

void xich::Start() {
  sr = gameObject()->GetComponent<SpriteRenderer>();
  col = gameObject()->GetComponent<CapsuleCollider2D>();
  // The flag is shared, so a chain that starts while others are moving stops them.
  len = false;
}

void xich::Update() {
  if (!len || !sr || !col) return;
  float a = sr->size.y, b = col->size.y;
  if (xichlen) {
    a -= kSpriteStep;
    b -= kColliderStep;
    // Only the sprite's size is tested; when it reaches its limit, the collider is set to its own
    // limit in the same frame.
    if (a <= kShortSprite) {
      a = kShortSprite;
      b = kShortCollider;
      len = false;
    }
  } else {
    a += kSpriteStep;
    b += kColliderStep;
    if (a >= kLongSprite) {
      a = kLongSprite;
      b = kLongCollider;
      len = false;
    }
  }
  sr->size.y = a;
  col->size.y = b;
}

EF_STATIC_RESET(xich) { xich::len = false; }

EF_COMPONENT(xich) { t.Field("sr", &xich::sr).Field("col", &xich::col).Field("xichlen", &xich::xichlen); }

}  // namespace ef
