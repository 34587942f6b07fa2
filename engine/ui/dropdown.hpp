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
// the change listeners, a click outside closes the list. A long list shows a window of
// visibleOptions rows that the wheel scrolls; while it is open the arrows and the d-pad
// move the highlighted option (the window follows it), Page Up and Page Down move it a
// window at a time, Return picks it and Escape closes the list.
class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  int value = 0;
  Ref<Text> captionText;
  float itemHeight = 40;
  int visibleOptions = 8;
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
  // The option rows while the list is open, top to bottom; each is named "Item" and
  // the number of the option it shows (tests press them).
  std::vector<GameObject*> Items() const;
  // While open: the first option in the window, and the highlighted one.
  int FirstShown() const { return firstShown_; }
  int Highlighted() const { return highlighted_; }
  // Moves the window by rows (negative: towards the first option), as far as it goes.
  void ScrollBy(int rows);
  // Moves the highlight by options and brings it into the window.
  void MoveHighlight(int by);
  bool Navigate(const NavigationEventData& keys);

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | kPointerClick; }
  void OnPointerClick(const PointerEventData&) override;
  void Start() override { RefreshShownValue(); }
  void OnDisable() override;

 private:
  int Rows() const;
  GameObject* MakeItem(GameObject* parent, int row, float width);
  // Gives the rows the options of the window, and the focus to the highlighted one.
  void ShowWindow();

  Ref<GameObject> list_;
  int firstShown_ = 0, highlighted_ = 0;
};

// The open list of a Dropdown: takes the wheel and the keys for it.
class DropdownList : public Component, public PointerHandler {
 public:
  Ref<Dropdown> owner;

  unsigned HandledEvents() const override { return kPointerScroll | kNavigation; }
  void OnScroll(const PointerEventData& e) override;
  bool OnNavigate(const NavigationEventData& keys) override;
};

}  // namespace ef
