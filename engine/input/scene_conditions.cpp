/*
 * Adds the conditions "scene", "active" and "near" to the table that "until" steps are made from.
 * Each factory runs while a script is parsed and returns a predicate that is polled later, so the
 * predicates keep copies of their words and look up the scene or object afresh each time. An
 * object that is not found counts as not there yet, not as an error.
 */
#include "engine/input/scene_conditions.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/input/input_script.hpp"

namespace ef {
namespace {
// Only x is compared: when waiting for 12.5, about 12.4 to 12.6 will do.
constexpr float kNearDistance = 0.1f;
}  // namespace

void RegisterSceneConditions() {
  RegisterUntilCondition(
      "scene", 1, [](const std::vector<std::string>& words, std::string&) -> UntilPredicate {
        // MakeUntil has checked the word count, so words[0] exists.
        std::string name = words[0];
        return [name] { return Engine::Exists() && Engine::Instance().ActiveSceneName() == name; };
      });
  RegisterUntilCondition("active", 1,
                         [](const std::vector<std::string>& words, std::string&) -> UntilPredicate {
                           std::string path = words[0];
                           return [path] {
                             GameObject* go = Engine::Exists() ? GameObject::FindByPath(path, true) : nullptr;
                             return go && go->activeInHierarchy();
                           };
                         });
  // A moving thing (a platform, a chain) at a place: scripts board it there, not after a guessed wait.
  RegisterUntilCondition("near", 2,
                         [](const std::vector<std::string>& words, std::string& error) -> UntilPredicate {
                           std::string path = words[0];
                           float x = 0;
                           try {
                             size_t used = 0;
                             x = std::stof(words[1], &used);
                             // stof stops at the first character it cannot read, so "12.5m" would
                             // pass as 12.5 without this check.
                             if (used != words[1].size()) throw std::invalid_argument(words[1]);
                           } catch (const std::exception&) {
                             error = "near takes a path and the x to wait for";
                             return nullptr;
                           }
                           return [path, x] {
                             GameObject* go = Engine::Exists() ? GameObject::FindByPath(path, true) : nullptr;
                             return go && std::abs(go->transform().Position().x - x) <= kNearDistance;
                           };
                         });
}

}  // namespace ef
