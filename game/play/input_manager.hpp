#pragma once

#include "engine/core/component.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

class Animator;
class AudioSource;
class touchButton;

// The level's controls and course: which hero the controls drive, the pause,
// death, revive and victory popups, the win test and the saved progress.
class InputManager : public Component {
 public:
  static inline PerEngine<Ref<InputManager>> IM;
  // Fire is driven when true; kept across scenes.
  static inline PerEngine<bool> fire{false};

  Ref<touchButton> btnSwap;
  bool swap = true;
  Ref<AudioSource> audioWin, audioBG, audioClick;
  Ref<GameObject> Pfire, Pwater;
  Ref<GameObject> doorF, doorI;
  Ref<GameObject> popPause, popVic, popGO, popHS;
  Ref<Animator> animF, animI;
  Ref<GameObject> BodyF, HeadF, sangF, HeadI, sangI;
  Ref<GameObject> ImaRed, ImaBlue;
  bool win = false;
  bool isCalWin = false;
  int counths = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void btnPause();
  void btnResume();
  void btnReplay();
  void replayCall();
  void btnHome();
  void btnNext();
  void die();
  void yesHoiSinh();
  void noHoiSinh();
  void HandleAdResult();

 private:
  void HandleWin();
  void SaveProgress(int buildIndex);
  Routine Victory();
  Routine ResetReviveLabel();
  void Click();
  void SetReviveLabel(const std::string& text);
};

}  // namespace ef
