/*
 * Plays the part of a user against the UI widgets: a test loads a small scene from JSON, feeds it
 * pointer and keyboard input frame by frame, and checks widget state and the events that listeners
 * received. Listeners write into locals captured by reference, so those locals have to outlive the
 * frames that fire the events. Rect() takes canvas units with y counted up from the bottom, while
 * pointer positions count y down from the top of a 720-high screen: canvas y 420 is screen y 300.
 * Input queued on pointer->steps takes effect during the following Frame().
 */
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace ef {
namespace {

using test::Canvas;
using test::Rect;

class WidgetsTest : public test::UiTest {};

// Button A spans screen x 100..300, y 320..400.
const std::string kButton = R"({"name": "A", "components": [)" + Rect(100, 320, 200, 80) +
                            R"(, {"type": "Image"}, {"type": "Button"}]})";

TEST_F(WidgetsTest, ButtonClicksCallListenersOnceAndOnlyWhenInteractable) {
  // A click needs both ends on the button. x 200 lies inside its 100..300 and x 600 outside, so
  // the last two rows each move just one end of the click away.
  struct Case {
    const char* name;
    bool interactable;
    Vec2 down, up;
    int clicks;
  } cases[] = {
      {"click", true, {200, 360}, {200, 360}, 1},
      {"not interactable", false, {200, 360}, {200, 360}, 0},
      {"released elsewhere", true, {200, 360}, {600, 360}, 0},
      {"pressed elsewhere", true, {600, 360}, {200, 360}, 0},
  };
  Load(Canvas(kButton));
  auto* button = GameObject::Find("Canvas/A")->GetComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  for (const auto& c : cases) {
    // The single listener stays registered for the whole table, so the count has to restart for
    // each row.
    clicks = 0;
    button->interactable = c.interactable;
    Step(c.down, true);
    Step(c.up, false);
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

TEST_F(WidgetsTest, ListenersAddedByCodeCanBeReplacedWhileSceneBindingsStay) {
  Load(Canvas(kButton + R"(, {"name": "Box", "components": [)" + Rect(400, 320, 40, 40) +
              R"(, {"type": "Toggle", "isOn": false}]})"));
  auto* button = GameObject::Find("Canvas/A")->GetComponent<Button>();
  auto* toggle = GameObject::Find("Canvas/Box")->GetComponent<Toggle>();
  // Plays the part of a binding saved with the scene. Box sits at x 400..440, away from the click
  // at x 200, and its toggle starts off, so isOn can become true only through this call to
  // SetIsOn.
  button->onClick.persistent().push_back(
      {GameObject::Find("Canvas/Box"), "", "Toggle", "SetIsOn", true, false});
  std::string calls;
  button->onClick.AddListener([&] { calls += "old "; });
  // Must run after both the binding and the "old" listener exist, since the test is about which of
  // the two survives it: the listener goes, the persistent entry stays.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&] { calls += "new "; });
  ClickAt({200, 360});
  EXPECT_EQ(calls, "new ");
  EXPECT_TRUE(toggle->isOn);
}

TEST_F(WidgetsTest, ToggleFlipsAndReportsEachChange) {
  Load(Canvas(R"({"name": "T", "components": [)" + Rect(100, 320, 40, 40) +
              R"(, {"type": "Image"}, {"type": "Toggle", "isOn": true, "graphic": "Canvas/T/Check"}],
                  "children": [{"name": "Check", "components": [)" +
              Rect(0, 0, 40, 40) + R"(, {"type": "Image"}]}]})"));
  auto* toggle = GameObject::Find("Canvas/T")->GetComponent<Toggle>();
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  // The box covers canvas y 320..360, which is screen y 360..400, so 380 is its middle line.
  ClickAt({120, 380});
  ClickAt({120, 380});
  // The toggle starts on, so the first click reports false and the second true: the listener is
  // given the new state, not the one being left.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  toggle->interactable = false;
  ClickAt({120, 380});
  EXPECT_EQ(changes.size(), 2u);
  // interactable blocks clicks, not code: SetIsOn still takes effect while it is false, and the
  // object named by "graphic" then has its Image disabled.
  toggle->SetIsOn(false);
  EXPECT_FALSE(GameObject::Find("Canvas/T/Check")->GetComponent<Image>()->enabled());
}

TEST_F(WidgetsTest, DropdownChangeReportsTheNewValue) {
  Load(Canvas(R"({"name": "D", "components": [)" + Rect(100, 400, 300, 40) +
              R"(, {"type": "Image"}, {"type": "Dropdown", "options": ["English", "Türkçe", "中文"],
                   "captionText": "Canvas/D/Caption"}],
                  "children": [{"name": "Caption", "components": [)" +
              Rect(0, 0, 300, 40) + R"(, {"type": "Text"}]}]})"));
  auto* dropdown = GameObject::Find("Canvas/D")->GetComponent<Dropdown>();
  auto* caption = GameObject::Find("Canvas/D/Caption")->GetComponent<Text>();
  // The JSON selects no option, so the caption starts with the one at index 0.
  EXPECT_EQ(caption->text, "English");
  std::vector<int> values;
  dropdown->onValueChanged.AddListener([&](int v) { values.push_back(v); });
  ClickAt({250, 300});  // screen y 300 is inside the dropdown (canvas 400..440)
  ASSERT_TRUE(dropdown->IsExpanded());
  Frame();  // the open list is laid out
  auto items = dropdown->Items();
  ASSERT_EQ(items.size(), 3u);
  // The item's place is taken from the finished layout instead of fixed numbers, so the test
  // survives a change of item height. It is already in screen coordinates and can go straight to
  // ClickAt.
  ScreenRect third = items[2]->GetComponent<RectTransform>()->ScreenRectangle();
  ClickAt({third.x + 10, third.y + third.h / 2});
  // Options are numbered from zero, so picking the third reports 2, and reports it once.
  EXPECT_EQ(values, (std::vector<int>{2}));
  EXPECT_EQ(caption->text, "中文");
  Frame();
  EXPECT_FALSE(dropdown->IsExpanded());
  // A click outside the open list closes it and changes nothing.
  ClickAt({250, 300});
  ClickAt({1000, 100});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(values.size(), 1u);
}

TEST_F(WidgetsTest, InputFieldTakesTypedTextUpToItsLimit) {
  Load(Canvas(
      R"({"name": "Name", "components": [)" + Rect(100, 400, 300, 40) +
      R"(, {"type": "Image"}, {"type": "InputField", "characterLimit": 6, "textComponent": "Canvas/Name/Text",
                   "placeholder": "Canvas/Name/Hint"}],
                  "children": [{"name": "Text", "components": [)" +
      Rect(0, 0, 300, 40) + R"(, {"type": "Text"}]}, {"name": "Hint", "components": [)" +
      Rect(0, 0, 300, 40) + R"(, {"type": "Text", "text": "Nickname"}]}]})"));
  auto* field = GameObject::Find("Canvas/Name")->GetComponent<InputField>();
  std::string changed, ended;
  field->onValueChanged.AddListener([&](std::string t) { changed = t; });
  field->onEndEdit.AddListener([&](std::string t) { ended = t; });
  Input::AddText("ignored");  // typing before the field has the focus goes nowhere
  Frame();
  EXPECT_EQ(field->text, "");
  ClickAt({250, 300});
  EXPECT_TRUE(field->isFocused());
  // Five characters, one below the limit of 6. Two of them take several bytes in UTF-8, which
  // shows up any code that counts or deletes bytes instead of characters.
  pointer->steps.push_back([] { Input::AddText("Ayşe火"); });
  Frame();
  // Backspace has to take away the whole of the last character, all three of its bytes, leaving
  // "Ayşe".
  pointer->steps.push_back([] { Input::SetKey(Key::Backspace, true); });
  Frame();
  // Letting go of Backspace in the same step keeps it from deleting again. Of the new text the
  // line break is dropped, then "!" and "1" fill places 5 and 6, and "2345" finds no room.
  pointer->steps.push_back([] {
    Input::SetKey(Key::Backspace, false);
    Input::AddText("\n!12345");
  });
  Frame();
  EXPECT_EQ(field->text, "Ayşe!1");
  EXPECT_EQ(changed, "Ayşe!1");
  EXPECT_EQ(GameObject::Find("Canvas/Name/Text")->GetComponent<Text>()->text, "Ayşe!1");
  EXPECT_FALSE(GameObject::Find("Canvas/Name/Hint")->GetComponent<Text>()->enabled());
  pointer->steps.push_back([] { Input::SetKey(Key::Return, true); });
  Frame();
  // Return ends the edit: the focus goes, and onEndEdit receives the final text, the same that
  // onValueChanged reported last.
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "Ayşe!1");
}

// The game's key readers leave the keyboard alone while a field is typed in, to the end
// of the frame whose Return or Escape ended the edit, and a field that goes away while
// focused gives the keyboard back.
TEST_F(WidgetsTest, AFieldBeingTypedInHoldsTheKeyboardUntilItsEditEnds) {
  Load(Canvas(R"({"name": "Line", "components": [)" + Rect(100, 400, 300, 40) +
              R"(, {"type": "Image"}, {"type": "InputField"}]})"));
  auto* field = GameObject::Find("Canvas/Line")->GetComponent<InputField>();
  EXPECT_FALSE(Input::KeysCaptured());
  ClickAt({250, 300});
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(Input::KeysCaptured());
  // Each round needs a focused field. The click above provides it for Return, and
  // ActivateInputField() at the end of the round provides it for Escape.
  for (Key end : {Key::Return, Key::Escape}) {
    pointer->steps.push_back([end] { Input::SetKey(end, true); });
    Frame();
    EXPECT_FALSE(field->isFocused()) << KeyName(end);
    // Focus and capture end at different times. If the capture went with the focus, a game reader
    // running later in this frame would see the same Return or Escape and act on it too.
    EXPECT_TRUE(Input::KeysCaptured()) << KeyName(end) << ": the frame that ended the edit";
    pointer->steps.push_back([end] { Input::SetKey(end, false); });
    Frame();
    EXPECT_FALSE(Input::KeysCaptured()) << KeyName(end);
    // A later key goes to the game: the field that let go is not given the focus back.
    pointer->steps.push_back([] { Input::SetKey(Key::E, true); });
    Frame();
    EXPECT_FALSE(field->isFocused()) << KeyName(end);
    pointer->steps.push_back([] { Input::SetKey(Key::E, false); });
    Frame();
    field->ActivateInputField();
  }
  // The last round has just activated the field again, so it is destroyed while holding the
  // keyboard. Without this check the final expectation could pass with nothing to give back.
  ASSERT_TRUE(Input::KeysCaptured());
  Destroy(field->gameObject());
  Frame();
  Frame();
  EXPECT_FALSE(Input::KeysCaptured());
}

TEST_F(WidgetsTest, SliderFollowsPressAndDrag) {
  Load(Canvas(
      R"({"name": "S", "components": [)" + Rect(100, 400, 400, 40) +
      R"(, {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true}]})"));
  auto* slider = GameObject::Find("Canvas/S")->GetComponent<Slider>();
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  Step({200, 300}, true);  // a quarter of the way
  Step({400, 300});        // dragged to three quarters
  Step({900, 300});        // beyond the end
  Step({900, 300}, false);
  // The track runs from x 100 to 500. x 200 is 0.25 of 10, so 2.5 rounds up to 3; x 400 gives 7.5,
  // which becomes 8; x 900 is clamped to 10. The release at the same spot changes nothing and adds
  // no fourth entry.
  EXPECT_EQ(values, (std::vector<float>{3, 8, 10}));
}

}  // namespace
}  // namespace ef
