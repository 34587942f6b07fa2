/*
 * Plays one controller state at a time. Each Update takes at most one transition, then moves the
 * clock, fires the events it passed and shows the picture and keys for the new time. State changes
 * go through Enter, which restarts the clock and raises generation_; FireEvents compares that
 * number to notice that an event has left the state it was playing. state_ points into
 * controller_, so it is only valid while that controller is held.
 */
#include "engine/animation/animator.hpp"

#include "engine/animation/animation_keys.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace ef {

namespace {
constexpr int kMaxLoopsPerFrame = 64;  // a very long frame on a very short loop cannot stall the game
// Gives CurrentState a string to return by reference when there is no state.
const std::string kNoState;
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  state_ = nullptr;
  if (!controller_) return;
  // Parameters restart at the new controller's defaults; values set earlier are dropped.
  params_ = controller_->parameters;
  Enter(*controller_->Find(controller_->defaultState));
}

void Animator::Awake() {
  // A controller set before Awake wins over the asset path.
  if (!controller_ && !controller.empty()) SetController(AnimatorController::Load(controller));
}

void Animator::SetBool(const std::string& name, bool value) {
  auto it = params_.find(name);
  if (it != params_.end()) {
    it->second = value;
    return;
  }
  // insert succeeds only the first time, so an unknown name is logged once, not every frame.
  if (unknownReported_.insert(name).second)
    LogError("{}: animator has no parameter \"{}\"", gameObject() ? gameObject()->Path() : "?", name);
}

bool Animator::GetBool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second;
}

void Animator::Play(const std::string& state) {
  const AnimationState* s = controller_ ? controller_->Find(state) : nullptr;
  if (!s) {
    LogError("{}: animator has no state \"{}\"", gameObject() ? gameObject()->Path() : "?", state);
    return;
  }
  Enter(*s);
}

const std::string& Animator::CurrentState() const { return state_ ? state_->name : kNoState; }

void Animator::Enter(const AnimationState& state) {
  state_ = &state;
  clock_ = 0;
  fresh_ = true;
  finished_ = false;
  ++generation_;
  ShowFrame();
}

void Animator::Update() {
  if (!controller_ || !state_) return;
  auto keep = controller_;  // an event may swap the controller while this frame runs
  FollowTransitions();
  Advance(Time::deltaTime * speed);
}

void Animator::FollowTransitions() {
  for (const auto& t : controller_->transitions) {
    // An empty source means any state, but not the target itself, which would otherwise restart
    // every frame.
    if (t.from.empty() ? t.to == state_->name : t.from != state_->name) continue;
    bool holds = true;
    for (const auto& [name, value] : t.conditions) holds = holds && GetBool(name) == value;
    if (!holds) continue;
    Enter(*controller_->Find(t.to));
    return;
  }
}

void Animator::Advance(float dt) {
  if (finished_ || dt < 0) return;
  float from = clock_, to = clock_ + dt;
  bool inclusive = fresh_;
  fresh_ = false;
  const float length = state_->length;
  // A looping state without length plays once, as subtracting a length of 0 would never use up the
  // time.
  if (!state_->loop || length <= 0) {
    if (to >= length) {
      to = length;
      finished_ = true;
    }
    clock_ = to;
    if (!FireEvents(from, to, inclusive)) return;
  } else {
    // With length 1, clock 0.9 and dt 0.3, events in (0.9, 1] fire, then those in [0, 0.2], and
    // the clock ends at 0.2.
    for (int i = 0; to >= length && i < kMaxLoopsPerFrame; ++i) {
      if (!FireEvents(from, length, inclusive)) return;
      to -= length;
      from = 0;
      inclusive = true;
    }
    clock_ = std::min(to, length);
    if (!FireEvents(from, clock_, inclusive)) return;
  }
  ShowFrame();
}

bool Animator::FireEvents(float from, float to, bool inclusive) {
  const unsigned generation = generation_;
  for (size_t i = 0; i < state_->events.size(); ++i) {
    const AnimationEvent& e = state_->events[i];
    if (e.time > to) break;
    // An event exactly at `from` already fired in the step that ended there.
    if (e.time < from || (e.time == from && !inclusive)) continue;
    std::vector<Value> args;
    if (e.arg.index() != 0) args.push_back(e.arg);
    gameObject()->SendMessage(e.function, args);
    if (generation != generation_ || !isActiveAndEnabled()) return false;
  }
  return true;
}

void Animator::ShowFrame() {
  if (!state_) return;
  picture_.clear();
  for (const auto& f : state_->frames) {
    // The last frame not later than the clock wins; before the first frame's time, the first is
    // shown anyway.
    if (f.time > clock_ && !picture_.empty()) break;
    picture_ = f.sprite;
  }
  // A state with pictures shows them through the object's sprite; a state of
  // transform keys only leaves the sprite as it is.
  if (!state_->frames.empty() && gameObject())
    if (auto* sprite = gameObject()->GetComponent<SpriteRenderer>()) sprite->sprite = picture_;
  if (!state_->keys.empty() && gameObject()) ApplyAnimationKeys(*state_, clock_, transform());
}

EF_COMPONENT(Animator) {
  t.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Op("SetBool", &Animator::SetBool)
      .Op("Play", &Animator::Play);
}

}  // namespace ef
