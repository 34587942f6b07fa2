// A drop-down with more options than its open list shows: a window of rows that the
// wheel scrolls and the keys move through.
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace ef {
namespace {

using test::Canvas;
using test::Rect;

// kShown must equal the visibleOptions value written in the JSON below, since the expected rows
// are computed from it.
constexpr int kOptions = 30, kShown = 5;

// Thirty options "Option 0"… in a list of five rows, opening below the drop-down.
class DropdownScrollTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    std::string options;
    for (int i = 0; i < kOptions; ++i)
      options += (i ? ", \"Option " : "\"Option ") + std::to_string(i) + "\"";
    Load(Canvas(R"({"name": "D", "components": [)" + Rect(100, 600, 300, 40) +
                R"(, {"type": "Image"}, {"type": "Dropdown", "visibleOptions": 5, "options": [)" + options +
                "]}]}"));
    dropdown = GameObject::Find("Canvas/D")->GetComponent<Dropdown>();
    dropdown->onValueChanged.AddListener([this](int v) { picked.push_back(v); });
  }
  // Holds the key for one frame and releases it in the next, so pressing the same key again counts
  // as a new press.
  void Press(Key key) {
    pointer->steps.push_back([key] { Input::SetKey(key, true); });
    Frame();
    pointer->steps.push_back([key] { Input::SetKey(key, false); });
    Frame();
  }
  // Screen y 200 is canvas y 720 − 200 = 520, under the drop-down's lower edge at 600, so the list
  // must be open for the wheel to reach it.
  void Wheel(float notches) {
    pointer->steps.push_back([notches] {
      Input::SetPointer({250, 200});  // over the open list, below the drop-down
      Input::AddScroll(notches);
    });
    Frame();
  }
  void Open() {
    ClickAt({250, 100});  // screen y 100 is inside the drop-down (canvas 600..640)
    ASSERT_TRUE(dropdown->IsExpanded());
    Frame();  // the open list is laid out
  }
  // The names of the rows, top to bottom.
  std::vector<std::string> Rows() const {
    std::vector<std::string> names;
    for (GameObject* item : dropdown->Items()) names.push_back(item->name);
    return names;
  }
  // The expected names for a window starting at an option: RowsFrom(12) gives Item12 to Item16.
  std::vector<std::string> RowsFrom(int first) const {
    std::vector<std::string> names;
    for (int i = first; i < first + kShown; ++i) names.push_back("Item" + std::to_string(i));
    return names;
  }
  // The name of the object that has the keyboard focus, or an empty string when none has it.
  std::string Focused() const {
    GameObject* go = ui->events().selected();
    return go ? go->name : "";
  }

  Dropdown* dropdown = nullptr;
  std::vector<int> picked;
};

TEST_F(DropdownScrollTest, TheOpenListShowsAWindowAroundTheChosenOption) {
  // The window is centred on the chosen option where there is room: for 14 it starts at 14 − 2 =
  // 12 and shows 12 to 16. Near the ends it is held inside the list, so option 29 opens at 30 − 5
  // = 25.
  struct Case {
    const char* name;
    int value, first;
  } cases[] = {
      {"the first option opens at the top", 0, 0},
      {"a middle option opens in the middle", 14, 12},
      {"the last option opens at the bottom", kOptions - 1, kOptions - kShown},
  };
  for (const Case& c : cases) {
    // Set without notifying, as only the opening position matters here.
    dropdown->SetValueWithoutNotify(c.value);
    Open();
    EXPECT_EQ(Rows(), RowsFrom(c.first)) << c.name;
    EXPECT_EQ(dropdown->Highlighted(), c.value) << c.name;
    EXPECT_EQ(Focused(), "Item" + std::to_string(c.value)) << c.name;
    // The list must be closed again before the next case, because Open expects its click to expand
    // it.
    dropdown->Hide();
    Frame();
  }
}

TEST_F(DropdownScrollTest, TheWheelScrollsTheWindowWithinTheOptions) {
  Open();
  // One notch moves the window by one row, and the steps add up: −1 gives first row 1, −3 more
  // gives 4, and +2 brings it back to 2.
  Wheel(-1);  // wheel down shows the options below
  EXPECT_EQ(Rows(), RowsFrom(1));
  Wheel(-3);
  EXPECT_EQ(Rows(), RowsFrom(4));
  Wheel(2);
  EXPECT_EQ(Rows(), RowsFrom(2));
  Wheel(-100);
  EXPECT_EQ(Rows(), RowsFrom(kOptions - kShown)) << "the window stops at the last option";
  Wheel(100);
  EXPECT_EQ(Rows(), RowsFrom(0)) << "and at the first";
  EXPECT_TRUE(dropdown->IsExpanded()) << "scrolling picks nothing";
  EXPECT_TRUE(picked.empty());
}

TEST_F(DropdownScrollTest, AClickOnAScrolledRowPicksTheOptionItShows) {
  Open();
  // Twenty notches down put rows 20 to 24 in the window, so the bottom row stands for option 24,
  // not for its position 4.
  Wheel(-20);
  auto items = dropdown->Items();
  ASSERT_EQ(items.size(), static_cast<size_t>(kShown));
  // The rectangle is read after scrolling, so the click lands where the row is now.
  ScreenRect last = items.back()->GetComponent<RectTransform>()->ScreenRectangle();
  ClickAt({last.x + 10, last.y + last.h / 2});
  EXPECT_EQ(picked, (std::vector<int>{24}));
  EXPECT_EQ(dropdown->value, 24);
  Frame();
  EXPECT_FALSE(dropdown->IsExpanded());
}

// The steps run on one open list, so each starts from the state the previous one left. The window
// moves only as far as it must to keep the highlight visible: page down from 5 to 10 makes 10 the
// bottom row (6 to 10), while page up from 9 to 4 makes 4 the top row (4 to 8).
TEST_F(DropdownScrollTest, KeysMoveTheHighlightAndTheWindowFollowsIt) {
  struct Step {
    const char* name;
    Key key;
    int highlighted, first;
  } steps[] = {
      {"down moves one option", Key::Down, 1, 0},
      {"the d-pad too", Key::PadDown, 2, 0},
      {"down to the last row keeps the window", Key::Down, 3, 0},
      {"", Key::Down, 4, 0},
      {"down past the last row scrolls by one", Key::Down, 5, 1},
      {"page down moves a window", Key::PageDown, 10, 6},
      {"up inside the window keeps it", Key::Up, 9, 6},
      {"page up moves a window back", Key::PageUp, 4, 4},
      {"page up stops at the first option", Key::PageUp, 0, 0},
      {"up at the first option stays", Key::PadUp, 0, 0},
      {"sideways keys stay in the list", Key::Right, 0, 0},
  };
  Open();
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(dropdown->Highlighted(), s.highlighted) << s.name;
    EXPECT_EQ(dropdown->FirstShown(), s.first) << s.name;
    EXPECT_EQ(Focused(), "Item" + std::to_string(s.highlighted))
        << s.name << ": the focus is on the highlight";
  }
  // Ten pages of five from option 0 would reach 50, well past the last option, 29.
  for (int i = 0; i < 10; ++i) Press(Key::PageDown);
  EXPECT_EQ(dropdown->Highlighted(), kOptions - 1) << "page down stops at the last option";
  EXPECT_EQ(Rows(), RowsFrom(kOptions - kShown));
  EXPECT_TRUE(picked.empty()) << "moving picks nothing";
}

TEST_F(DropdownScrollTest, ReturnPicksTheHighlightAndEscapeClosesWithoutPicking) {
  Open();
  // Two pages and one step move the highlight from 0 to 11; Escape must throw that away, so the
  // reopened list is back on option 0.
  Press(Key::PageDown);
  Press(Key::PageDown);
  Press(Key::Down);
  Press(Key::Escape);
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_TRUE(picked.empty());
  EXPECT_EQ(Focused(), "D") << "the keys go on from the drop-down";
  Press(Key::Return);  // opens it again, on the chosen option
  ASSERT_TRUE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Highlighted(), 0);
  // Seventeen steps from option 0 end on 17, beyond the first window, so the pick also depends on
  // scrolling.
  for (int i = 0; i < 17; ++i) Press(Key::Down);
  Press(Key::Return);
  EXPECT_EQ(picked, (std::vector<int>{17}));
  EXPECT_FALSE(dropdown->IsExpanded());
  // A pick returns the focus to the drop-down just as Escape does.
  EXPECT_EQ(Focused(), "D");
}

}  // namespace
}  // namespace ef
