#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/value.hpp"

namespace ef {

// An operation called by name on the animated object when a state's clock reaches `time`.
struct AnimationEvent {
  float time = 0;
  std::string function;
  Value arg;
};

// A picture shown from `time` until the next one.
struct AnimationFrame {
  float time = 0;
  std::string sprite;
};

// Transform values of the object, or of a child by path, at `time`; values between
// two keys are blended.
struct AnimationKey {
  float time = 0;
  std::string path;
  std::optional<Vec3> position;
  std::optional<float> rotation;  // degrees about the view axis
  std::optional<Vec3> scale;
};

struct AnimationState {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationFrame> frames;
  std::vector<AnimationKey> keys;
  std::vector<AnimationEvent> events;  // sorted by time
};

// Taken when every condition holds; `from` empty means from any state.
struct AnimationTransition {
  std::string from;
  std::string to;
  std::map<std::string, bool> conditions;
};

// A state graph shared by every animator that uses it, read from a JSON asset:
//   {"parameters": {"isRun": false}, "defaultState": "Idle",
//    "states": {"Idle": {"length": 1, "loop": true, "frames": [{"time": 0, "sprite": "art/a.svg"}],
//                        "keys": [{"time": 0, "position": [0, 0], "rotation": 0, "scale": [1, 1]}],
//                        "events": [{"time": 1, "function": "OnAnimationEnd"}]}},
//    "transitions": [{"from": "Idle", "to": "Run", "when": {"isRun": true}}, {"from": "Any", ...}]}
class AnimatorController {
 public:
  std::map<std::string, bool> parameters;
  std::string defaultState;
  std::vector<AnimationState> states;
  std::vector<AnimationTransition> transitions;

  const AnimationState* Find(const std::string& state) const;

  // Null, with the reason in `error` ("file: states.Run.length: expected a number"), when the document is
  // wrong.
  static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& doc, const std::string& file,
                                                         std::string& error);
  // From assets/animations/<path>.json; loaded once and shared. Errors are logged.
  static std::shared_ptr<const AnimatorController> Load(const std::string& path);
};

}  // namespace ef
