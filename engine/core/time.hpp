#pragma once

namespace ef {

// Frame timing. Inside FixedUpdate and the physics step deltaTime is the fixed step.
class Time {
 public:
  static inline float deltaTime = 0;
  static inline float unscaledDeltaTime = 0;
  // A running average of recent frame durations (unscaled).
  static inline float smoothDeltaTime = 0;
  static inline float fixedDeltaTime = 0.02f;
  static inline float timeScale = 1;
  static inline double time = 0;  // scaled seconds since start
  static inline double unscaledTime = 0;
  static inline double fixedTime = 0;
  static inline long frameCount = 0;
  static inline long fixedStepCount = 0;

  static void Reset();
};

}  // namespace ef
