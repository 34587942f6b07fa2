/*
 * Delivers arrived web replies at each frame start; when told to wait, keeps sleeping and
 * delivering until no request is outstanding, including ones the callbacks queue.
 */
#include "engine/web/web_system.hpp"

#include <chrono>
#include <thread>

#include "engine/core/engine.hpp"

namespace ef {

void WebSystem::BeginFrame() {
  client_->Deliver();
  while (waitForReplies_ && client_->Outstanding() > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    client_->Deliver();
  }
}

WebClient* WebSystem::Current() {
  auto* system = Engine::Instance().GetSystem<WebSystem>();
  return system ? &system->Client() : nullptr;
}

}  // namespace ef
