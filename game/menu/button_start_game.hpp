#pragma once

#include <vector>

#include "engine/core/component.hpp"

namespace ef {

class AudioSource;

// The main menu: Play opens the mode choice, each mode its pages of level buttons
// (locked until the level before is won; normal mode until easy level 19 is won),
// the sound buttons pause and resume all sound, and the back key closes the popups
// or, with none open, quits.
class buttonStartGame : public Component {
 public:
  static constexpr int kNormalPages = 2, kEasyPages = 3;

  int btnNextNum = 0;
  bool Bg = true;
  Ref<GameObject> btnOnS, btnOffS;
  std::vector<Ref<GameObject>> clock, buttonLV, clockE, buttonLVE;
  Ref<AudioSource> audioClick, audioClickLv;
  Ref<GameObject> selectlv1to10, selectlv11to20;
  Ref<GameObject> selectEasylv1to10, selectEasylv11to20, selectEasylv21to30;
  int index = 1, indexEasy = 1;
  Ref<GameObject> buttonN, buttonP, buttonNEasy, buttonPEasy;
  Ref<GameObject> popSLM, popNormal, popEasy, popOpenNor, popComingSoon;

  void Awake() override;
  void Start() override;
  void Update() override;

  void btnPlay();
  void EasyMode();
  void NormalMode();
  void comingSoon();
  void buttonOK();
  void btnNext();
  void btnPreview();
  void btnNextEasy();
  void btnPreviewEasy();
  void lv1();
  void EasyLv1();
  void Onsound();
  void OffSound();
  void Rate();
  void OtherGame();
  void LEVELnewStart();

 private:
  void Click();
  void ClosePopups();
  void CountPagePress();
  void OpenLevelButtons();
  void ShowPages();
};

}  // namespace ef
