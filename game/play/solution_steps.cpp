#include "game/play/solution_steps.hpp"

#include <cmath>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/input/input_script.hpp"
#include "game/mechanics/doors_and_diamonds.hpp"
#include "game/play/fire_controller.hpp"
#include "game/play/ice_controller.hpp"
#include "game/play/input_manager.hpp"

namespace ef {
namespace {

constexpr float kArrived = 0.05f;

HeroController* DrivenHero() {
  GameObject* go = GameObject::FindWithTag(InputManager::fire ? "Player" : "PlayerIce");
  return go ? go->GetComponent<HeroController>() : nullptr;
}

class WalkTo : public ScriptStep {
 public:
  explicit WalkTo(float x) : x_(x) {}
  bool Run(std::string& error) override {
    HeroController* hero = DrivenHero();
    if (!hero) {
      error = "no driven hero to walk";
      return false;
    }
    float dx = x_ - hero->transform().Position().x;
    bool arrived = std::fabs(dx) < kArrived;
    Input::SetKey(Key::Right, !arrived && dx > 0);
    Input::SetKey(Key::Left, !arrived && dx < 0);
    return arrived;
  }

 private:
  float x_;
};

class Jump : public ScriptStep {
 public:
  bool Run(std::string& error) override {
    HeroController* hero = DrivenHero();
    if (!hero) {
      error = "no driven hero to jump";
      return false;
    }
    if (pressed_ && !hero->ground) {
      Input::SetKey(Key::Up, false);
      return true;
    }
    Input::SetKey(Key::Up, true);
    pressed_ = true;
    return false;
  }

 private:
  bool pressed_ = false;
};

// Presses the swap button like a finger: down, held for a frame, released.
class Swap : public ScriptStep {
 public:
  bool Run(std::string& error) override {
    if (frame_ == 0) wasFire_ = InputManager::fire;
    const char* path = "CanvasController/ButtonSwap";
    if (frame_ == 0) error = DrivePointer(path, PointerAction::Down);
    if (frame_ == 3) error = DrivePointer(path, PointerAction::Up);
    ++frame_;
    return frame_ > 4 && InputManager::fire != wasFire_;
  }

 private:
  int frame_ = 0;
  bool wasFire_ = false;
};

class UntilCondition : public ScriptStep {
 public:
  explicit UntilCondition(std::string what) : what_(std::move(what)) {}
  bool Run(std::string&) override {
    if (what_ == "won") return InputManager::IM && InputManager::IM->isCalWin;
    if (what_ == "fire-door") return OpenDoor::openFire;
    if (what_ == "ice-door") return openDoorIce::openIce;
    HeroController* hero = DrivenHero();
    return hero && hero->ground;
  }

 private:
  std::string what_;
};

}  // namespace

void RegisterSolutionSteps() {
  RegisterScriptCommand("walk", [](const std::vector<std::string>& words, std::string& error) {
    std::unique_ptr<ScriptStep> step;
    try {
      if (words.size() == 1) step = std::make_unique<WalkTo>(std::stof(words[0]));
    } catch (...) {
    }
    if (!step) error = "takes the x to walk to";
    return step;
  });
  RegisterScriptCommand("jump", [](const std::vector<std::string>& words, std::string& error) {
    std::unique_ptr<ScriptStep> step;
    if (words.empty())
      step = std::make_unique<Jump>();
    else
      error = "takes nothing";
    return step;
  });
  RegisterScriptCommand("swap", [](const std::vector<std::string>& words, std::string& error) {
    std::unique_ptr<ScriptStep> step;
    if (words.empty())
      step = std::make_unique<Swap>();
    else
      error = "takes nothing";
    return step;
  });
  RegisterScriptCommand("until", [](const std::vector<std::string>& words, std::string& error) {
    std::unique_ptr<ScriptStep> step;
    static const std::vector<std::string> known = {"won", "fire-door", "ice-door", "landed"};
    if (words.size() == 1 && std::find(known.begin(), known.end(), words[0]) != known.end())
      step = std::make_unique<UntilCondition>(words[0]);
    else
      error = "takes one of won, fire-door, ice-door, landed";
    return step;
  });
}

}  // namespace ef
