/*
 * Adds commands and wait conditions to the input script that watch the game's state instead of
 * counting on fixed timing. Each command turns its words into a ScriptStep, or sets an error and
 * returns none. A step's Run returns true once its goal is reached and false while it has to go
 * on. The steps share the chosen controls, which "use" changes, and InputManager::fire, which
 * picks the driven hero and, in together mode, the keys.
 */
#include "game/play/solution_steps.hpp"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/input/input_script.hpp"
#include "game/mechanics/doors_and_diamonds.hpp"
#include "game/play/fire_controller.hpp"
#include "game/play/ice_controller.hpp"
#include "game/play/input_manager.hpp"

namespace ef {
namespace {

// The partner's tolerance is the wider one, so a hero stopped by "walk" still counts as near.
// After "walk 3" it may stand at 3.04, and "partner-near 3" accepts about 2.9 to 3.1.
constexpr float kArrived = 0.05f;
constexpr float kPartnerNear = 0.1f;

// Which controls the steps play with: the arrow keys and the on-screen swap button
// (as the solutions are written), the keyboard alone, the gamepad alone, or two
// players on one keyboard in together mode, each stepping in when the swap names
// their hero (fire on W A D, ice on the arrows).
enum class ScriptControls { Touch, Keyboard, Gamepad, Together };
// Shared by all steps: a "use" holds for the steps after it until the next one.
ScriptControls controls = ScriptControls::Touch;

// Read anew at each key lookup, so after a swap in together mode the next steps press the other
// hero's keys.
bool FireKeys() { return controls == ScriptControls::Together && InputManager::fire; }
Key LeftKey() { return controls == ScriptControls::Gamepad ? Key::PadLeft : FireKeys() ? Key::A : Key::Left; }
Key RightKey() {
  return controls == ScriptControls::Gamepad ? Key::PadRight : FireKeys() ? Key::D : Key::Right;
}
Key JumpKey() { return controls == ScriptControls::Gamepad ? Key::PadA : FireKeys() ? Key::W : Key::Up; }
Key SwapKey() { return controls == ScriptControls::Gamepad ? Key::PadY : Key::Tab; }

// Null when the tagged object or its HeroController is missing. The steps report that as an error,
// while "landed" just stays false.
HeroController* DrivenHero() {
  GameObject* go = GameObject::FindWithTag(InputManager::fire ? "Player" : "PlayerIce");
  return go ? go->GetComponent<HeroController>() : nullptr;
}

// Sets both keys anew from the current distance on each run, so an overshoot turns the hero back.
// For x = 5, a hero at 4.9 has dx = 0.1 and right is held; at 4.97 dx = 0.03 counts as arrived and
// both keys are released.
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
    Input::SetKey(RightKey(), !arrived && dx > 0);
    Input::SetKey(LeftKey(), !arrived && dx < 0);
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
    // The first run always presses, even if the hero is already in the air, so the key is down for
    // at least one run before it is released.
    if (pressed_ && !hero->ground) {
      Input::SetKey(JumpKey(), false);
      return true;
    }
    Input::SetKey(JumpKey(), true);
    pressed_ = true;
    return false;
  }

 private:
  bool pressed_ = false;
};

// Presses the swap button like a finger: down, held for a frame, released; or the swap key.
class Swap : public ScriptStep {
 public:
  bool Run(std::string& error) override {
    // Remembered before the press, as the step ends by comparing against it.
    if (frame_ == 0) wasFire_ = InputManager::fire;
    const char* path = "CanvasController/ButtonSwap";
    if (controls != ScriptControls::Touch) {
      // Down on the first run only; the later runs keep it released.
      Input::SetKey(SwapKey(), frame_ == 0);
    } else {
      if (frame_ == 0) error = DrivePointer(path, PointerAction::Down);
      if (frame_ == 3) error = DrivePointer(path, PointerAction::Up);
    }
    ++frame_;
    // Ends on the fifth run at the earliest, when the pointer is up again, and only once the other
    // hero is driven. If the swap never happens, the step goes on waiting.
    return frame_ > 4 && InputManager::fire != wasFire_;
  }

 private:
  int frame_ = 0;
  bool wasFire_ = false;
};

// The switch happens when the step runs, not when the script is parsed, so one script can change
// controls partway.
class UseControls : public ScriptStep {
 public:
  explicit UseControls(ScriptControls c) : controls_(c) {}
  bool Run(std::string&) override {
    controls = controls_;
    return true;
  }

 private:
  ScriptControls controls_;
};

}  // namespace

void RegisterSolutionSteps() {
  // A choice left by an earlier script must not carry over.
  controls = ScriptControls::Touch;
  RegisterScriptCommand("use", [](const std::vector<std::string>& words, std::string& error) {
    std::unique_ptr<ScriptStep> step;
    static const std::pair<const char*, ScriptControls> kinds[] = {{"touch", ScriptControls::Touch},
                                                                   {"keyboard", ScriptControls::Keyboard},
                                                                   {"gamepad", ScriptControls::Gamepad},
                                                                   {"together", ScriptControls::Together}};
    for (auto [name, kind] : kinds)
      if (words.size() == 1 && words[0] == name) step = std::make_unique<UseControls>(kind);
    if (!step) error = "takes touch, keyboard, gamepad or together";
    return step;
  });
  RegisterScriptCommand("walk", [](const std::vector<std::string>& words, std::string& error) {
    std::unique_ptr<ScriptStep> step;
    try {
      // std::stof throws on a word that is not a number; step then stays null and the error below
      // is set.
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
  // Conditions of a level's course for "until".
  auto condition = [](UntilPredicate holds) {
    // Wraps a plain predicate as a condition that ignores its words.
    return [holds](const std::vector<std::string>&, std::string&) { return holds; };
  };
  // False as long as no InputManager stands in IM.
  RegisterUntilCondition("won", 0, condition([] { return InputManager::IM && InputManager::IM->isCalWin; }));
  RegisterUntilCondition("fire-door", 0, condition([]() -> bool { return OpenDoor::openFire; }));
  RegisterUntilCondition("ice-door", 0, condition([]() -> bool { return openDoorIce::openIce; }));
  // The hero the controls do not drive (online, the partner's) is at x = X: a script
  // of one player waits for the other's there.
  RegisterUntilCondition(
      "partner-near", 1, [](const std::vector<std::string>& words, std::string& error) -> UntilPredicate {
        float x = 0;
        try {
          size_t used = 0;
          x = std::stof(words[0], &used);
          // std::stof stops at the first character it can't use: "3x" gives 3 with used = 1
          // against a size of 2, so it is refused.
          if (used != words[0].size()) throw std::invalid_argument(words[0]);
        } catch (const std::exception&) {
          error = "partner-near takes the x to wait for";
          return nullptr;
        }
        return [x] {
          // The tags are the reverse of those in DrivenHero. A partner that does not exist yet
          // counts as not near.
          GameObject* other = GameObject::FindWithTag(InputManager::fire ? "PlayerIce" : "Player");
          return other && std::fabs(other->transform().Position().x - x) <= kPartnerNear;
        };
      });
  // A panel or notice that has gone away: missing, or hidden.
  RegisterUntilCondition("gone", 1,
                         [](const std::vector<std::string>& words, std::string&) -> UntilPredicate {
                           std::string path = words[0];
                           return [path] {
                             // Looked up again at each check, since the object may be destroyed or
                             // hidden while the script waits.
                             GameObject* go = GameObject::FindByPath(path, true);
                             return !go || !go->activeInHierarchy();
                           };
                         });
  RegisterUntilCondition("landed", 0, condition([] {
                           HeroController* hero = DrivenHero();
                           return hero && hero->ground;
                         }));
}

}  // namespace ef
