#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace ef {

// The options screen, in the menu and behind a level's pause: the play mode, when the
// on-screen buttons show, and every action with its keys and gamepad buttons. Choosing
// a key or pad cell waits for the next key or gamepad button and puts it there, unless
// it clashes; the message line says what happened. Rows live under Panel/Rows, one per
// action, named as the action, each with a Key and a Pad button.
class OptionsScreen : public Component {
 public:
  int listening = -1;  // the action waiting for its new key, or -1
  std::string message;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Listen(int action);
  void ToggleMode();
  void CycleTouchControls();
  void ResetBindings();

 private:
  void StopListening();
  void Refresh();
  void SetLabel(const std::string& path, const std::string& text, bool translate);
  bool waitedAFrame_ = false;
};

}  // namespace ef
