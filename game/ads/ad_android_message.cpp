/*
 * Routes a text message: "replay" reloads the active scene, and anything else goes to
 * AdEmpty::VideoCall, which grants it only if it matches the pending reward. AdEmpty sends the
 * reward of a watched video through here too, by the static callMsg, so that path needs no
 * instance of this component.
 */
#include "game/ads/ad_android_message.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"
#include "game/ads/ad_empty.hpp"

namespace ef {

void AdAndroidMessage::Awake() {
  if (!KeepFirstInstance(Instance, this)) {
    LogDebug("销毁自身");
    return;
  }
  LogDebug("赋值自身instance");
}

void AdAndroidMessage::callMsg(const std::string& message) {
  LogDebug("接收成功");
  if (message == "replay") {
    // The level's own restart: the scene again, at full speed.
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
    // A level paused at time scale 0 would otherwise come back frozen.
    Time::timeScale = 1;
    return;
  }
  if (AdEmpty::Instance)
    AdEmpty::Instance->VideoCall(message);
  else
    LogError("reward \"{}\" refused: the rewarded-video hub is not in this run", message);
}

void AdAndroidMessage::callChannel(const std::string& message) { LogDebug("ad channel says: {}", message); }

EF_STATIC_RESET(AdAndroidMessage) { AdAndroidMessage::Instance = nullptr; }

EF_COMPONENT(AdAndroidMessage) { t.Op("callMsg", &AdAndroidMessage::CallMsg); }

}  // namespace ef
