/*
 * Maps a store name to the visibility of three buttons. Channer sets all three in each branch it
 * knows, so a later call fully replaces the result of an earlier one.
 */
#include "game/online/channel_control.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"

namespace ef {
namespace {

void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// Any other store leaves the buttons as the scene has them.
void ChannelControl::Channer(std::string val) {
  LogDebug("{}渠道***********************", val);
  // Names are matched exactly, capitals included: "Vivo" is known, "vivo" changes nothing.
  if (val == "huawei" || val == "Slices_huawei") {
    Show(YSCLBTN, false);
    Show(More, false);
    Show(emaill, false);
  } else if (val == "Vivo") {
    Show(YSCLBTN, false);
    Show(More, false);
    Show(emaill, true);
  } else if (val == "oppo") {
    Show(YSCLBTN, true);
    Show(More, true);
    Show(emaill, true);
  }
}

EF_COMPONENT(ChannelControl) {
  t.Field("YSCLBTN", &ChannelControl::YSCLBTN)
      .Field("More", &ChannelControl::More)
      .Field("emaill", &ChannelControl::emaill)
      .Op("Channer", &ChannelControl::Channer);
}

}  // namespace ef
