#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "game/play/controls.hpp"

namespace ef {

class Animator;
class AudioSource;
class Collider2D;
class Rigidbody2D;
class touchButton;

// What differs between the fire and the ice hero.
struct ElementRules {
  const char* tag;         // the hero's own tag
  const char* deadlyPool;  // the pool of the other element
  float snowSpeed;         // walking speed on snow and frozen water
  bool boxLandsOnBegin;    // ice lands on a box when the contact begins, fire while it lasts
  const char* idleState;   // played from its start on revive
  // Together mode: the hero's own keys, and the gamepad that drives it.
  Action left, right, jump;
  int pad;
};

// The per-element flags, shared by the local and the online hero of one element.
struct ElementFlags {
  bool* canMove;
  bool* canJump;
  bool* Die;
};

// Walking, jumping, contacts, death and revive of one hero; the fire and ice
// controllers add their element's rules and flags.
class HeroController : public Component {
 public:
  float playerSpeed = 3;
  bool ground = false;
  bool faceRight = true;
  Vec2 MoveDirection;
  bool jumped = true;
  Ref<GameObject> ObjCan;
  Vec2 move;
  Vec3 hs;
  Ref<Rigidbody2D> rb;
  Ref<Collider2D> col;
  Ref<Animator> anim;
  Ref<Animator> animHead;
  Ref<GameObject> head;
  Ref<GameObject> sang;
  Ref<GameObject> Go;
  Ref<touchButton> btnA, btnD, btnW;
  Ref<AudioSource> audioJump, audioDie;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& c) override;
  void OnCollisionStay2D(const Collision2D& c) override;
  void OnCollisionExit2D(const Collision2D& c) override;
  void OnTriggerEnter2D(Collider2D& other) override;

  // Online heroes turn on both devices and revive at their spawn: both are theirs to change.
  virtual void flip();
  virtual void hoisinh();
  void CustomCharacter();
  virtual void pDie() = 0;
  virtual void pVic() = 0;

  virtual const ElementRules& Rules() const = 0;
  virtual ElementFlags Flags() const = 0;
  // Whether the swap has given this hero the controls (in together mode, the
  // on-screen buttons; the keys and gamepads drive both heroes there).
  virtual bool Driven() const = 0;

 protected:
  // The part animators and the parts hidden at death (fire adds its body).
  virtual void SetPartsShown(bool shown);
  // "isRun" on the part animators (fire's body runs too).
  virtual void SetRunning(bool running);
  void SetAnimParam(const char* name, bool value);
  struct Wanted {
    bool left, right, jump;
  };
  Wanted ReadControls(bool driven) const;
  virtual void Jump();
  void Land(const Collision2D& c);
  void Die();
  void TouchSurface(const Collision2D& c, bool beginning);
  bool Ignores(const std::string& tag) const;
};

}  // namespace ef
