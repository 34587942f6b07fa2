/*
 * Drives the chains through one shared flag. Contact of a dauxich with a "pos" object switches
 * xich::len; while it is set, each xich changes the height of its sprite and collider and movexich
 * scrolls its texture. A chain that reaches its limit clears the flag for all, and a chain head
 * leaving a "pos" sets it again. moveGround takes no part in this and only moves its platform.
 */
#include "game/mechanics/chains_and_platforms.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/collision_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/mechanics/mechanism_motion.hpp"

namespace ef {
namespace {

// Steps are per tuned frame, scaled by the frame's length.
constexpr float kSpriteStep = 0.005f, kColliderStep = 0.01f;
constexpr float kShortSprite = 0.35f, kShortCollider = 1.f;
constexpr float kLongSprite = 5.f, kLongCollider = 8.2f;

// Positions count as equal when closer than a hundred-thousandth of a unit.
bool Same(Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-5f; }

}  // namespace

void xich::Start() {
  sr = gameObject()->GetComponent<SpriteRenderer>();
  col = gameObject()->GetComponent<CapsuleCollider2D>();
  // The flag is shared, so the start of any one chain also halts those already moving.
  len = false;
}

void xich::Update() {
  if (!len || !sr || !col) return;
  float a = sr->size.y, b = col->size.y, frames = TunedFrames();
  if (xichlen) {
    a -= kSpriteStep * frames;
    b -= kColliderStep * frames;
    // Only the sprite's height is tested. The collider is put on its own limit in the same step,
    // whatever height it had reached, so the two finish together.
    if (a <= kShortSprite) {
      a = kShortSprite;
      b = kShortCollider;
      len = false;
    }
  } else {
    a += kSpriteStep * frames;
    b += kColliderStep * frames;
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

void dauxich::OnCollisionEnter2D(const Collision2D& c) {
  if (c.gameObject && c.gameObject->tag == "pos") xich::len = false;
}

void dauxich::OnCollisionExit2D(const Collision2D& c) {
  if (c.gameObject && c.gameObject->tag == "pos") xich::len = true;
}

EF_COMPONENT(dauxich) {}

void movexich::Start() { rend = gameObject()->GetComponent<SpriteRenderer>(); }

void movexich::Update() {
  if (!xich::len || !rend) return;
  // The offset comes from the total time and is not added up, so after a halt the texture
  // continues at the offset for the current time, not where it stopped.
  rend->textureOffset = {0, static_cast<float>(Time::time) * scrollSpeed};
}

EF_COMPONENT(movexich) { t.Field("scrollSpeed", &movexich::scrollSpeed).Field("rend", &movexich::rend); }

void moveGround::Start() {
  DetachMarker(pos1);
  DetachMarker(pos2);
  // The first trip goes to pos1 from wherever the platform was placed.
  if (pos1) pos = pos1->transform().Position();
}

// With both end points in one place the target swaps every frame and the platform
// stands still.
void moveGround::Update() {
  if (!pos1 || !pos2) return;
  Transform& t = transform();
  t.SetPosition(Vec3::MoveTowards(t.Position(), pos, Time::deltaTime));
  if (Same(t.Position(), pos1->transform().Position())) pos = pos2->transform().Position();
  if (Same(t.Position(), pos2->transform().Position())) pos = pos1->transform().Position();
}

EF_COMPONENT(moveGround) {
  t.Field("pos1", &moveGround::pos1)
      .Required()
      .Field("pos2", &moveGround::pos2)
      .Required()
      .Field("pos", &moveGround::pos);
}

}  // namespace ef
