#pragma once

#include "engine/core/per_engine.hpp"

namespace ef {

// Frame timing of the current engine. Inside FixedUpdate and the physics step
// deltaTime is the fixed step.
class Time {
 public:
  static inline PerEngine<float> deltaTime{0};
  static inline PerEngine<float> unscaledDeltaTime{0};
  // A running average of recent frame durations (unscaled).
  static inline PerEngine<float> smoothDeltaTime{0};
  static inline PerEngine<float> fixedDeltaTime{0.02f};
  static inline PerEngine<float> timeScale{1};
  static inline PerEngine<double> time{0};  // scaled seconds since start
  static inline PerEngine<double> unscaledTime{0};
  static inline PerEngine<double> fixedTime{0};
  static inline PerEngine<long> frameCount{0};
  static inline PerEngine<long> fixedStepCount{0};
};

}  // namespace ef
