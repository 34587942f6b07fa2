/*
 * Moves one hero in two stages: Update turns the controls into a wanted direction and starts
 * jumps, and FixedUpdate shifts the transform along the surface underfoot. The collision callbacks
 * feed both, recording whether the hero stands, the surface normal, the object blocking its way
 * (ObjCan) and the revive point (hs). Die switches off control, collider and physics, and hoisinh
 * undoes that at the revive point. The element's own values come through Rules and Flags, whose
 * pointers reach flags that other classes also write.
 */
#include "game/play/hero_controller.hpp"

#include <cmath>

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/collision_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/mechanics/mechanism_motion.hpp"
#include "game/play/touch_button.hpp"

namespace ef {
namespace {

constexpr float kJumpSpeed = 6.5f;
constexpr float kHeroScale = 0.25f;

float Sign(float v) { return v < 0 ? -1.f : 1.f; }

// Walking reacts from the first pressed frame, unlike the on-screen jump, which waits for Held. A
// missing button counts as not pressed.
bool Pressed(const Ref<touchButton>& b) {
  return b && (b->CurrentState == ButtonState::PressedDown || b->CurrentState == ButtonState::Held);
}

bool IsSnow(const std::string& tag) { return tag == "snow" || tag == "freeze"; }

}  // namespace

void HeroController::Start() {
  CustomCharacter();
  faceRight = true;
  anim = gameObject()->GetComponent<Animator>();
  rb = gameObject()->GetComponent<Rigidbody2D>();
  col = gameObject()->GetComponent<Collider2D>();
  // Until the hero stands on ground it revives where it started.
  hs = transform().Position();
  *Flags().canMove = true;
  *Flags().canJump = true;
}

void HeroController::CustomCharacter() {
  InstantiateTemplate("CustomCharacter/CustomCharacter", gameObject());
}

void HeroController::SetAnimParam(const char* name, bool value) {
  if (animHead) animHead->SetBool(name, value);
}

void HeroController::SetRunning(bool running) { SetAnimParam("isRun", running); }

// What the player asks of this hero this frame: the on-screen buttons when the swap
// gave it the controls, and the keys and gamepad buttons of the play mode.
HeroController::Wanted HeroController::ReadControls(bool driven) const {
  Wanted w{};
  if (driven) {
    w.left = Pressed(btnA);
    w.right = Pressed(btnD);
    w.jump = btnW && btnW->CurrentState == ButtonState::Held;
  }
  // The pad is asked under Left, Right and Jump because the actions in Rules have no pad buttons;
  // r.pad keeps each hero to its own gamepad.
  if (Controls::Together()) {
    const ElementRules& r = Rules();
    w.left |= Controls::HeldKeys(r.left) || Controls::HeldPad(Action::Left, r.pad);
    w.right |= Controls::HeldKeys(r.right) || Controls::HeldPad(Action::Right, r.pad);
    w.jump |= Controls::HeldKeys(r.jump) || Controls::HeldPad(Action::Jump, r.pad);
  } else if (driven) {
    w.left |= Controls::Held(Action::Left);
    w.right |= Controls::Held(Action::Right);
    w.jump |= Controls::Held(Action::Jump);
  }
  return w;
}

void HeroController::Update() {
  ElementFlags flags = Flags();
  bool driven = Driven();
  bool controlled = driven || Controls::Together();
  Wanted wanted = ReadControls(driven);
  // Clearing move matters here: FixedUpdate reads only move, so an old direction would keep a
  // locked or undriven hero walking.
  if (!*flags.canMove || !controlled) {
    move = {};
    SetRunning(false);
  } else if (wanted.left) {
    move = {-1, 0};
    SetRunning(true);
    if (faceRight) flip();
  } else if (wanted.right) {
    move = {1, 0};
    SetRunning(true);
    if (!faceRight) flip();
  } else {
    move = {};
    SetRunning(false);
  }

  if (*flags.canJump && controlled) {
    // The on-screen button jumps on its second pressed frame and once per press;
    // the jump key jumps again at every landing while it is held.
    if (wanted.jump && jumped) Jump();
    // The jumped flag means ready to jump. Jump clears it, and it returns once the on-screen
    // button is up. With a key the button is already up, so the flag returns in the same frame and
    // only ground holds back the next jump.
    if (!btnW || btnW->CurrentState == ButtonState::None || btnW->CurrentState == ButtonState::Released)
      jumped = true;
    if (rb && rb->velocity.y < -0.1f && animHead) animHead->SetBool("isJumpDown", true);
  }

  // Under a parent the local scale depends on the parent's, so the size is restored only when the
  // hero is free. The signs are kept because a negative x is how flip turns the hero: -0.3 becomes
  // -0.25.
  if (!transform().Parent()) {
    Vec3 s = transform().LocalScale();
    transform().SetLocalScale({Sign(s.x) * kHeroScale, Sign(s.y) * kHeroScale, 1});
  }
}

void HeroController::flip() {
  faceRight = !faceRight;
  Vec3 s = transform().LocalScale();
  transform().SetLocalScale({-s.x, s.y, s.z});
}

void HeroController::Jump() {
  if (!ground) return;
  if (audioJump) audioJump->Play();
  jumped = false;
  ground = false;
  // Leaves the surface it was attached to by Land, so that a moving platform no longer carries the
  // hero through the air.
  transform().SetParent(nullptr, true);
  if (rb) rb->SetVelocity({0, kJumpSpeed});
  SetRunning(false);
  if (animHead) animHead->SetBool("isJumpUp", true);
}

void HeroController::FixedUpdate() {
  if (move.x == 0) return;
  Vec3 position = transform().Position();
  // Blocks steps towards the blocking object's position but not away from it. With the hero at x 2
  // and the object at 5, moving right stops here, while moving left goes on and clears ObjCan
  // below.
  if (ObjCan && Sign(move.x) == Sign(ObjCan->transform().Position().x - position.x)) return;
  float s = move.x * playerSpeed;
  // A hero that has only stood on a box has no surface to follow yet and walks flat.
  bool onSurface = ground && MoveDirection != Vec2{};
  // MoveDirection is the surface normal, and turning it a quarter gives the direction along the
  // surface. At speed 3 to the right, flat ground (0, 1) gives (3, 0) and a rise with normal
  // (-0.6, 0.8) gives (2.4, 1.8), which is still 3 long.
  Vec3 step = onSurface ? Vec3{s * MoveDirection.y, -s * MoveDirection.x, 0} : Vec3{s, 0, 0};
  // A physics step walks a tuned frame's length: the speeds every level was built with,
  // at any display rate.
  transform().SetPosition(position + step * kTunedFrame);
  if (ObjCan) ObjCan = nullptr;
}

// Needs at least one contact, which the callers check. Becoming a child of the surface makes the
// hero move along with it.
void HeroController::Land(const Collision2D& c) {
  ground = true;
  if (animHead) {
    animHead->SetBool("isJumpUp", false);
    animHead->SetBool("isJumpDown", false);
  }
  MoveDirection = c.GetContact(0).normal;
  if (c.gameObject) transform().SetParent(&c.gameObject->transform(), true);
}

// Lasting contact with these neither lands the hero nor sets a revive point from the contact;
// boxes are handled in TouchSurface instead.
bool HeroController::Ignores(const std::string& tag) const {
  return tag == "box" || tag == "black" || tag == Rules().deadlyPool;
}

void HeroController::TouchSurface(const Collision2D& c, bool beginning) {
  const std::string& tag = c.gameObject->tag;
  if (IsSnow(tag)) {
    // Both changes last until OnCollisionExit2D sees the hero leave the snow.
    playerSpeed = Rules().snowSpeed;
    *Flags().canJump = false;
    if (animHead) {
      animHead->SetBool("isJumpUp", false);
      animHead->SetBool("isJumpDown", false);
    }
  }
  // A box landing sets neither parent nor MoveDirection, so the hero is not carried by the box and
  // keeps following the last surface it landed on.
  bool boxLanding = tag == "box" && beginning == Rules().boxLandsOnBegin && c.contactCount() > 0 &&
                    c.GetContact(0).point.y < transform().Position().y;
  if (boxLanding) {
    // Standing on a box, the hero revives where it stood, not on the box itself,
    // which may have been pushed into a pool since.
    hs = transform().Position();
    ground = true;
    if (animHead) {
      animHead->SetBool("isJumpUp", false);
      animHead->SetBool("isJumpDown", false);
    }
  }
}

// Sorts the contact by its points. A single point below the pivot is a wall if its normal is fully
// horizontal, otherwise ground. Two points at different heights, such as 1.0 and 1.5, lie on a
// side and block; two at the same height below the pivot are ground.
void HeroController::OnCollisionEnter2D(const Collision2D& c) {
  if (!c.gameObject) return;
  if (c.enabled && c.gameObject->tag != "box" && c.contactCount() > 0) {
    float pivotY = transform().Position().y;
    const auto& first = c.GetContact(0);
    bool below = first.point.y < pivotY;
    if (c.contactCount() == 1 && below) {
      if (std::fabs(first.normal.x) == 1.f)
        ObjCan = c.gameObject;
      else
        Land(c);
    } else if (c.contactCount() == 2) {
      if (c.GetContact(1).point.y != first.point.y)
        ObjCan = c.gameObject;
      else if (below)
        Land(c);
    }
  }
  TouchSurface(c, true);
}

void HeroController::OnCollisionStay2D(const Collision2D& c) {
  if (!c.gameObject) return;
  if (c.enabled && !Ignores(c.gameObject->tag) && c.contactCount() > 0) {
    const auto& first = c.GetContact(0);
    bool below = first.point.y < transform().Position().y;
    float vy = rb ? rb->velocity.y : 0;
    // One unit above the contact: touching at (4, -2) gives (4, -1).
    auto revivePoint = [&] { hs = {first.point.x, first.point.y + 1, 0}; };
    if (c.contactCount() == 1 && below) {
      revivePoint();
      // A hero still rising must not land. Right after a jump the old contact may last a step, and
      // Land would set ground again in mid-air.
      if (vy <= 0.1f) {
        if (std::fabs(first.normal.x) == 1.f)
          ObjCan = c.gameObject;
        else
          Land(c);
      }
    } else if (c.contactCount() == 2 && c.GetContact(1).point.y == first.point.y) {
      if (vy > 0.1f) {
        ObjCan = c.gameObject;
      } else if (below) {
        revivePoint();
        Land(c);
      }
    }
  }
  TouchSurface(c, false);
}

void HeroController::OnCollisionExit2D(const Collision2D& c) {
  GameObject* other = c.gameObject;
  if (!other) return;
  // The parent check matters when the hero has already landed on something else: leaving the old
  // surface must not detach it from the new one. Ground is not cleared here; Jump does that.
  if (gameObject()->Parent() == other && (c.enabled || other->tag == "box")) {
    transform().SetParent(nullptr, true);
    SetRunning(false);
  }
  if (ObjCan == other) ObjCan = nullptr;
  if (IsSnow(other->tag)) {
    playerSpeed = 3;
    *Flags().canJump = true;
  }
}

void HeroController::OnTriggerEnter2D(Collider2D& other) {
  const std::string& tag = other.gameObject()->tag;
  if (tag == Rules().deadlyPool || tag == "black") Die();
}

void HeroController::SetPartsShown(bool shown) {
  if (animHead) animHead->SetEnabled(shown);
  if (sang) sang->SetActive(shown);
  if (head) head->SetActive(shown);
}

// The parts are hidden and the main animator is enabled to play the death. With the collider off
// and the body kinematic, the hero neither falls nor touches anything meanwhile.
void HeroController::Die() {
  SetPartsShown(false);
  if (anim) {
    anim->SetEnabled(true);
    anim->SetBool("isDie", true);
  }
  ElementFlags flags = Flags();
  *flags.Die = true;
  *flags.canJump = false;
  *flags.canMove = false;
  if (col) col->SetEnabled(false);
  if (audioDie) audioDie->Play();
  if (rb) {
    rb->SetVelocity({0, 0.1f});
    rb->SetKinematic(true);
  }
}

// Time restarts first, since the fire hero's pDie stops it. The limit of 5000 lets MoveTowards
// reach hs in one call at any distance up to that.
void HeroController::hoisinh() {
  Time::timeScale = 1;
  if (Go) Go->SetActive(false);
  transform().SetPosition(Vec3::MoveTowards(transform().Position(), hs, 5000));
  SetPartsShown(true);
  if (anim) {
    anim->SetBool("isDie", false);
    anim->Play(Rules().idleState);
  }
  ElementFlags flags = Flags();
  *flags.canJump = true;
  *flags.canMove = true;
  *flags.Die = false;
  if (col) col->SetEnabled(true);
  if (rb) {
    rb->SetVelocity({0, 0});
    rb->SetKinematic(false);
  }
}

}  // namespace ef
