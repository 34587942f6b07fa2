/*
 * Turns trigger contact into flags, and flags into gate movement, for two kinds of plate. Stay
 * callbacks set a flag and exit callbacks clear it; Update then combines the flags and moves Rope
 * and nutbam one step toward their pressed or released markers. The first kind shares its flags
 * between plates, while the second keeps its own and can hold the gate open on a timer.
 */
#include "game/mechanics/plates.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/ui/slider.hpp"
#include "game/mechanics/mechanism_motion.hpp"

namespace ef {

void controllerRope::Start() {
  // Any plate that starts clears the flags for its whole kind; a hero already standing on one sets
  // them again through OnTriggerStay2D.
  down1 = down2 = down = false;
  // A marker left as a child of the part it guides would move along with it and never be reached.
  for (const auto* marker : {&pos1, &pos2, &pos1nut, &pos2nut}) DetachMarker(*marker);
}

void controllerRope::Update() {
  down = down1 || down2;
  float dt = Time::deltaTime;
  // The step is dt itself, so parts travel at 1 unit per second.
  MovePartToward(Rope, down ? pos2 : pos1, dt);
  MovePartToward(nutbam, down ? pos2nut : pos1nut, dt);
}

// A box does not press this kind, unlike controllerRope2.
void controllerRope::OnTriggerStay2D(Collider2D& other) {
  const std::string& tag = other.gameObject()->tag;
  if (tag == "Player") down1 = true;
  if (tag == "PlayerIce") down2 = true;
}

// Leaving any plate clears that hero's flag, even while it stands on another one;
// the plate under it sets the flag again at the next physics step.
void controllerRope::OnTriggerExit2D(Collider2D& other) {
  const std::string& tag = other.gameObject()->tag;
  if (tag == "Player") down1 = false;
  if (tag == "PlayerIce") down2 = false;
}

EF_STATIC_RESET(controllerRope) {
  controllerRope::down1 = controllerRope::down2 = controllerRope::down = false;
}

EF_COMPONENT(controllerRope) {
  t.Field("Rope", &controllerRope::Rope)
      .Field("pos1", &controllerRope::pos1)
      .Field("pos2", &controllerRope::pos2)
      .Field("nutbam", &controllerRope::nutbam)
      .Field("pos1nut", &controllerRope::pos1nut)
      .Field("pos2nut", &controllerRope::pos2nut);
}

void controllerRope2::Start() {
  for (const auto* marker : {&pos1, &pos2, &pos1nut, &pos2nut}) DetachMarker(*marker);
}

void controllerRope2::ShowTime(float remaining, float maximum) {
  if (!timeSlider) return;
  timeSlider->maxValue = maximum;
  timeSlider->SetValueWithoutNotify(remaining);
}

void controllerRope2::Update() {
  down = down1 || down2 || down3;
  float dt = Time::deltaTime;
  if (down) {
    MovePartToward(Rope, pos2, dt);
    MovePartToward(nutbam, pos2nut, dt);
    if (deNut) {
      // Refilled on every pressed frame, so the countdown starts from the full timeOpen at
      // release.
      t = timeOpen;
      ShowTime(t, timeOpen);
    }
    return;
  }
  // Only the gate waits for the timer; nutbam starts back at once.
  MovePartToward(nutbam, pos1nut, dt);
  if (deNut)
    StartRoutine(CountDown());
  else
    MovePartToward(Rope, pos1, dt);
}

// One of these starts every frame the plate is free: each takes one frame off the
// timer, and once it has run out each brings the gate one frame's step back.
Routine controllerRope2::CountDown() {
  // A routine started on the last free frame still resumes after a new press; the pressed branch
  // of Update refills the little it takes off.
  co_await NextFrame();
  t -= Time::deltaTime;
  ShowTime(t, timeOpen);
  // With timeOpen 1 and frames of 0.25 s, four routines bring t to 0, which is not yet below zero;
  // the fifth moves the gate. Resetting t to 0 makes each later routine go negative again, so the
  // gate keeps moving.
  if (t < 0) {
    t = 0;
    ShowTime(0, timeOpen);
    MovePartToward(Rope, pos1, Time::deltaTime);
  }
}

void controllerRope2::OnTriggerStay2D(Collider2D& other) {
  const std::string& tag = other.gameObject()->tag;
  if (tag == "Player") down1 = true;
  if (tag == "PlayerIce") down2 = true;
  if (tag == "box") down3 = true;
}

// When one of two boxes leaves, down3 is cleared until the other's next stay callback sets it.
void controllerRope2::OnTriggerExit2D(Collider2D& other) {
  const std::string& tag = other.gameObject()->tag;
  if (tag == "Player") down1 = false;
  if (tag == "PlayerIce") down2 = false;
  if (tag == "box") down3 = false;
}

EF_COMPONENT(controllerRope2) {
  t.Field("Rope", &controllerRope2::Rope)
      .Field("pos1", &controllerRope2::pos1)
      .Field("pos2", &controllerRope2::pos2)
      .Field("nutbam", &controllerRope2::nutbam)
      .Field("pos1nut", &controllerRope2::pos1nut)
      .Field("pos2nut", &controllerRope2::pos2nut)
      .Field("down1", &controllerRope2::down1)
      .Field("down2", &controllerRope2::down2)
      .Field("down3", &controllerRope2::down3)
      .Field("down", &controllerRope2::down)
      .Field("deNut", &controllerRope2::deNut)
      .Field("timeOpen", &controllerRope2::timeOpen)
      .Field("timeSlider", &controllerRope2::timeSlider)
      .Field("t", &controllerRope2::t);
}

}  // namespace ef
