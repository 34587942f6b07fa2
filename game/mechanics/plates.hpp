#pragma once

#include "engine/core/component.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

class Slider;

// A pressure plate that lowers its gate while a hero stands on it. The flags are
// shared: a hero on any plate of this kind lowers every gate of this kind.
class controllerRope : public Component {
 public:
  static inline PerEngine<bool> down1{false};  // the fire hero stands on a plate
  static inline PerEngine<bool> down2{false};  // the ice hero stands on a plate
  static inline PerEngine<bool> down{false};

  Ref<GameObject> Rope, pos1, pos2;
  Ref<GameObject> nutbam, pos1nut, pos2nut;

  void Start() override;
  void Update() override;
  void OnTriggerStay2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
};

// A pressure plate with its own state, pressed by either hero or by a box. With a
// hold timer (`deNut` set) the gate stays open for `timeOpen` seconds after release
// while the slider runs down; pressing again refills it.
class controllerRope2 : public Component {
 public:
  Ref<GameObject> Rope, pos1, pos2;
  Ref<GameObject> nutbam, pos1nut, pos2nut;
  bool down1 = false, down2 = false, down3 = false, down = false;
  Ref<GameObject> deNut;
  float timeOpen = 0;
  Ref<Slider> timeSlider;
  float t = 0;

  void Start() override;
  void Update() override;
  void OnTriggerStay2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

 private:
  void ShowTime(float remaining, float maximum);
  Routine CountDown();
};

}  // namespace ef
