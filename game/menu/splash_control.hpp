#pragma once

#include "engine/core/component.hpp"

namespace ef {

class Button;
class Image;

// The start-up splash: it gives the advertising channel seven seconds to start, then
// shows popupNetwork, whose btnStartGame goes on to the main menu. loadingBar, when
// set, fills over the wait.
class splControl : public Component {
 public:
  static constexpr float kWait = 7;

  Ref<GameObject> popupNetwork;
  Ref<Button> btnStartGame;
  Ref<Image> loadingBar;
  Ref<GameObject> loading;

  void Awake() override;
  void Update() override;
  void TaskOnClickPopUp();

 private:
  Routine CheckNetWorkError1();
  Routine CheckNetWorkError2();
  Routine OfferStart();

  float waited_ = 0;
};

}  // namespace ef
