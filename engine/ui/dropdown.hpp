#pragma once

#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace ef {

class Text;
class GameObject;

// Shows the chosen option in captionText; a click opens the list of options below it
// (above when there is no room), on top of its canvas; picking one sets value and tells
// the change listeners, a click outside closes the list.
class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  int value = 0;
  Ref<Text> captionText;
  float itemHeight = 40;
  int fontSize = 20;
  std::string listSprite = "ui/panel";
  float listSliceBorder = 24;
  Color itemColor = Color::FromHex(0x2A3247);
  Color selectedItemColor = Color::FromHex(0x3F8BFF);
  Color itemTextColor = Color::FromHex(0xF4F7FF);
  Event<int> onValueChanged;

  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void RefreshShownValue();
  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The option rows while the list is open, in order (tests press them).
  std::vector<GameObject*> Items() const;

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | kPointerClick; }
  void OnPointerClick(const PointerEventData&) override;
  void Start() override { RefreshShownValue(); }
  void OnDisable() override;

 private:
  GameObject* MakeItem(GameObject* parent, int index, float width);

  Ref<GameObject> list_;
};

}  // namespace ef
