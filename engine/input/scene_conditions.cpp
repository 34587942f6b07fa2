#include "engine/input/scene_conditions.hpp"

#include "engine/core/engine.hpp"
#include "engine/input/input_script.hpp"

namespace ef {

void RegisterSceneConditions() {
  RegisterUntilCondition(
      "scene", 1, [](const std::vector<std::string>& words, std::string&) -> UntilPredicate {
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
}

}  // namespace ef
