#pragma once

#include "engine/core/component.hpp"

namespace ef {

class GameObject;

// The dialog that unlocks the next level of a range for a watched video.
class EasyIconshow3 : public Component {
 public:
  Ref<GameObject> EasyYN;
  int LVL1 = 0;
  bool ADYN = false;
  Ref<GameObject> popEasy, popNormal, popHard, popMapSL;

  void NextGameAD(int level);
  void EasyY();
  void EasyN();
  void NextGameADNr();
  void Easyicon1();
  void Easyicon2();
};

// Empty markers of the objects Easyicon1 and Easyicon2 show and hide.
class EasyIconshow : public Component {};
class EasyIconshow1 : public Component {};

}  // namespace ef
