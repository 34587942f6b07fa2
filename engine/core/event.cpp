/*
 * Carries out a listener bound in scene data by finding its target and passing the method name on
 * to the object or to a named component.
 */
#include "engine/core/event.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/type_registry.hpp"

namespace ef {

bool InvokePersistentCall(const PersistentCall& call, const Value& eventValue) {
  GameObject* target = call.target.get();
  if (!target) {
    LogError("event target \"{}\" is gone", call.targetPath);
    return false;
  }
  std::vector<Value> args;
  const Value& arg = call.dynamic ? eventValue : call.argument;
  // An empty value means a call without arguments.
  if (!std::holds_alternative<std::monostate>(arg)) args.push_back(arg);
  if (call.component.empty() || call.component == "GameObject") {
    if (call.method == "SetActive" && args.size() == 1 && std::holds_alternative<bool>(args[0])) {
      target->SetActive(std::get<bool>(args[0]));
      return true;
    }
    // Counts as done whether or not a component answers the message.
    target->SendMessage(call.method, args);
    return true;
  }
  Component* component = target->GetComponentByName(call.component);
  if (!component) {
    LogError("event target \"{}\" has no {}", target->Path(), call.component);
    return false;
  }
  return component->CallOperation(call.method, args);
}

}  // namespace ef
