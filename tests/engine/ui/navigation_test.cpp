#include <gtest/gtest.h>

#include <map>

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace ef {
namespace {

using test::Canvas;
using test::Rect;

std::string ButtonAt(const std::string& name, float x, float y, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "components": [)" + Rect(x, y, 160, 80) +
         R"(, {"type": "Image"}, {"type": "Button")" + extra + "}]}";
}

// A 2×2 grid A B / C D, beside it a control that is not navigable (E) and one that is
// switched off (F), and a popup over everything with a full-screen backdrop.
class NavigationTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Load(Canvas(ButtonAt("A", 100, 400) + "," + ButtonAt("B", 400, 400) + "," + ButtonAt("C", 100, 200) +
                "," + ButtonAt("D", 400, 200) + "," + ButtonAt("E", 700, 400, R"(, "navigable": false)") +
                "," + ButtonAt("F", 700, 200, R"(, "interactable": false)") + "," +
                R"({"name": "Popup", "active": false, "components": [)" + Rect(0, 0, 1280, 720) +
                R"(, {"type": "Image"}], "children": [)" + ButtonAt("Ok", 300, 300) + "," +
                ButtonAt("Cancel", 600, 300, R"(, "cancel": true)") + "]}"));
    for (const char* name : {"A", "B", "C", "D", "E", "Popup/Ok", "Popup/Cancel"})
      Find(name)->GetComponent<Button>()->onClick.AddListener([this, name] { ++clicks[name]; });
    Find("Popup/Cancel")->GetComponent<Button>()->onClick.AddListener([] {
      Find("Popup")->SetActive(false);
    });
  }
  static GameObject* Find(const std::string& name) { return GameObject::FindByPath("Canvas/" + name, true); }
  // A key down for one frame, then up for one.
  void Press(Key key) {
    pointer->steps.push_back([key] { Input::SetKey(key, true); });
    Frame();
    pointer->steps.push_back([key] { Input::SetKey(key, false); });
    Frame();
  }
  std::string Focused() const {
    GameObject* go = ui->events().selected();
    return go ? go->name : "";
  }

  std::map<std::string, int> clicks;
};

TEST_F(NavigationTest, ArrowsAndDpadMoveTheFocusInAGrid) {
  struct Step {
    Key key;
    const char* focused;
  } steps[] = {
      {Key::Right, "A"},                     // the first press only shows the focus, on the first button
      {Key::Right, "B"}, {Key::Right, "B"},  // E is not navigable and F is off
      {Key::Down, "D"},  {Key::Left, "C"},  {Key::PadUp, "A"}, {Key::PadRight, "B"}, {Key::PadDown, "D"},
  };
  for (const auto& s : steps) {
    Press(s.key);
    EXPECT_EQ(Focused(), s.focused) << KeyName(s.key);
  }
  EXPECT_TRUE(ui->events().ShowsFocus());
  EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
}

TEST_F(NavigationTest, ReturnOrPadAPressesTheFocusedButton) {
  Press(Key::Return);  // nothing focused: the screen's first button is pressed
  EXPECT_EQ(clicks["A"], 1);
  Press(Key::Right);
  Press(Key::PadA);
  EXPECT_EQ(clicks["B"], 1);
  // The pad's A also stands in for Up (jump) in a level, but it never moves the focus.
  EXPECT_EQ(Focused(), "B");
  Press(Key::PadStart);
  EXPECT_EQ(clicks["B"], 2);
}

TEST_F(NavigationTest, APopupTakesTheFocusAndTheBackKeyPressesItsCancelButton) {
  Press(Key::Right);
  Press(Key::Right);
  ASSERT_EQ(Focused(), "B");
  Find("Popup")->SetActive(true);
  Frame();
  EXPECT_EQ(Focused(), "Ok") << "B lies under the popup's backdrop";
  Press(Key::Right);
  EXPECT_EQ(Focused(), "Cancel");
  Press(Key::Left);
  EXPECT_EQ(Focused(), "Ok");
  Press(Key::Down);
  EXPECT_EQ(Focused(), "Ok") << "the buttons under the backdrop cannot be reached";
  pointer->steps.push_back([] { Input::SetKey(Key::PadB, true); });
  Frame();
  EXPECT_EQ(clicks["Popup/Cancel"], 1);
  EXPECT_FALSE(Input::BackPressed()) << "the cancel button took the back key";
  pointer->steps.push_back([] { Input::SetKey(Key::PadB, false); });
  Frame();
  Frame();
  EXPECT_FALSE(Find("Popup")->activeSelf());
  EXPECT_EQ(Focused(), "B") << "the focus goes back where it was before the popup";
  // With no cancel button in reach the back key is left to the game.
  pointer->steps.push_back([] { Input::SetKey(Key::Escape, true); });
  Frame();
  EXPECT_TRUE(Input::BackPressed());
  EXPECT_EQ(clicks["Popup/Cancel"], 1);
}

TEST_F(NavigationTest, ThePointerHidesTheFocusAndTheDumpShowsIt) {
  Press(Key::Down);
  ASSERT_EQ(Focused(), "A");
  nlohmann::ordered_json entry;
  ui->DescribeObject(*Find("A"), entry);
  EXPECT_EQ(entry["focused"], true);
  ui->DescribeObject(*Find("B"), entry);
  EXPECT_EQ(entry["focused"], false);
  Step({800, 600});  // the mouse moves
  EXPECT_FALSE(ui->events().ShowsFocus());
}

}  // namespace
}  // namespace ef
