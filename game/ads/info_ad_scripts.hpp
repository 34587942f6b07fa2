#pragma once

#include "engine/core/component.hpp"

namespace ef {

class GameObject;
class Text;

// The channel panel: more games, privacy policy, logout, the support mail and exit,
// each shown as the channel's information record says.
class InfoADScripts : public Component {
 public:
  Ref<GameObject> MOREGAME, LOGOUT, PrivacyPolicy, LogoutYN, ExitYN;
  Ref<Text> email;

  void Start() override;
  void MoreGames();
  void YsclBtn();
  void Logout();
  void LogoutY();
  void LogoutN();
  void Exit();
  void ExitY();
  void ExitN();
};

}  // namespace ef
