#include "engine/web/web_system.hpp"

#include "engine/core/engine.hpp"

namespace ef {

WebClient* WebSystem::Current() {
  auto* system = Engine::Instance().GetSystem<WebSystem>();
  return system ? &system->Client() : nullptr;
}

}  // namespace ef
