#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/animation/animator_controller.hpp"
#include "engine/core/component.hpp"

namespace ef {

// Runs a controller's state graph on scaled time: follows the transitions whose
// parameters hold, shows the current state's picture and transform keys, and calls
// the state's events on the object by name. A disabled animator stands still.
class Animator : public Component {
 public:
  std::string controller;  // asset path under animations/, without ".json"
  float speed = 1;

  void SetController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* Controller() const { return controller_.get(); }

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Starts the named state from its beginning, whatever state is current.
  void Play(const std::string& state);
  const std::string& CurrentState() const;
  float StateTime() const { return clock_; }
  // The sprite path the current state shows now; empty when it shows none.
  const std::string& CurrentPicture() const { return picture_; }

  void Awake() override;
  void Update() override;

 private:
  void Enter(const AnimationState& state);
  void FollowTransitions();
  void Advance(float dt);
  // Fires the events with times in [from, to] (from itself only when `inclusive`); false when one of
  // them moved the animator elsewhere.
  bool FireEvents(float from, float to, bool inclusive);
  void ShowFrame();

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, bool> params_;
  const AnimationState* state_ = nullptr;
  float clock_ = 0;
  bool fresh_ = false;       // the state has not yet advanced: events at time 0 are still due
  bool finished_ = false;    // a state that does not loop has played to its end
  unsigned generation_ = 0;  // counts state entries, so events can tell they were overtaken
  std::string picture_;
  mutable std::set<std::string> unknownReported_;
};

}  // namespace ef
