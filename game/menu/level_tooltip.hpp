#pragma once

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"

namespace ef {

class GameObject;

// The tooltip of the menu's level buttons: while the pointer rests on a level
// button, or the keyboard focus is on one, it shows that level's name and hint;
// otherwise its panel is hidden.
class LevelTooltip : public Component {
 public:
  Ref<GameObject> panel;
  Ref<Text> title;
  Ref<Text> hint;

  void Update() override;

 private:
  int shownLevel_ = -1;
};

}  // namespace ef
