/*
 * Ties the buttons of a channel panel to the ad bridge. Start asks for the channel's record and
 * shows or hides the entries by it, while the button methods send named requests to the host.
 * Logout and Exit can open a question first: its Y method sends the request and its N method
 * closes it.
 */
#include "game/ads/info_ad_scripts.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/ad_bridge.hpp"
#include "game/ads/ad_notices.hpp"

namespace ef {
namespace {

// A reference left unset is skipped, so a scene may leave out objects of the panel.
void Show(Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

void InfoADScripts::Start() {
  Ref<InfoADScripts> self(this);
  AdBridge::ChannelInformation([self](const ChannelInfo& info) {
    // The record arrives through a callback, and the panel may have been destroyed by then.
    if (!self) return;
    Show(self->MOREGAME, info.moreGames);
    Show(self->LOGOUT, info.showLogout);
    Show(self->PrivacyPolicy, info.ysclBtn);
    if (self->email) {
      self->email->gameObject()->SetActive(info.showMail);
      self->email->text = AdNotices::MailLabel() + info.mail;
    }
  });
}

void InfoADScripts::MoreGames() { AdBridge::Host().Request("ADShowMoreExciting", ""); }

void InfoADScripts::YsclBtn() { AdBridge::Host().Request("YinSiZhengCe", ""); }

void InfoADScripts::Logout() {
  Show(LogoutYN, true);
  AdBridge::ShowNative("101");
}

void InfoADScripts::LogoutY() { AdBridge::Host().Request("onLogout", ""); }

void InfoADScripts::LogoutN() {
  Show(LogoutYN, false);
  AdBridge::ShowNative("106");
}

// The record is asked for on each call instead of being kept from Start, so the choice follows
// what the channel says at that moment.
void InfoADScripts::Exit() {
  Ref<InfoADScripts> self(this);
  AdBridge::ChannelInformation([self](const ChannelInfo& info) {
    if (!self) return;
    // When the channel wants no question, the quit request goes out at once and ExitYN stays as it
    // was.
    if (!info.showExit) {
      self->ExitY();
      return;
    }
    Show(self->ExitYN, true);
    AdBridge::ShowNative("101");
  });
}

void InfoADScripts::ExitY() { AdBridge::Host().Request("ADShowQuit", ""); }

void InfoADScripts::ExitN() {
  Show(ExitYN, false);
  AdBridge::ShowNative("106");
}

EF_COMPONENT(InfoADScripts) {
  t.Field("MOREGAME", &InfoADScripts::MOREGAME)
      .Field("LOGOUT", &InfoADScripts::LOGOUT)
      .Field("PrivacyPolicy", &InfoADScripts::PrivacyPolicy)
      .Field("LogoutYN", &InfoADScripts::LogoutYN)
      .Field("ExitYN", &InfoADScripts::ExitYN)
      .Field("email", &InfoADScripts::email)
      .Op("MoreGames", &InfoADScripts::MoreGames)
      .Op("YsclBtn", &InfoADScripts::YsclBtn)
      .Op("Logout", &InfoADScripts::Logout)
      .Op("LogoutY", &InfoADScripts::LogoutY)
      .Op("LogoutN", &InfoADScripts::LogoutN)
      .Op("Exit", &InfoADScripts::Exit)
      .Op("ExitY", &InfoADScripts::ExitY)
      .Op("ExitN", &InfoADScripts::ExitN);
}

}  // namespace ef
