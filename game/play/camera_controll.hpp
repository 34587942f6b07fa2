#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

class Camera;

// The level camera: frames both heroes, or the driven one when they are far
// apart, while the on-screen controls are used or the game is played with keys or a
// gamepad, and follows a drag elsewhere on the screen, always within the level's bounds.
class cameraControll : public Component {
 public:
  static inline PerEngine<Ref<cameraControll>> instance;
  Ref<GameObject> Pfire, Pwater;
  Ref<Camera> cam;
  float camDis = 10;
  float smoothing = 2;
  Vec3 targetCamPos;
  float lowX = 0, highX = 0, lowY = -2, highY = 2;
  Vec3 mouse1, mouse2;
  Vec2 dir;
  Ref<GameObject> selBtn;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  Vec3 PointerWorld() const;
  void FrameHeroes(float z);
  GameObject* Driven() const;
  bool pointerWentDown_ = false;
};

}  // namespace ef
