/*
 * Drives the UI with pointer steps and input scripts and checks which objects receive events. The
 * fixture turns trigger events into one string, so a single comparison covers both which events
 * came and their order. Scenes are built from JSON text, and queued steps are consumed as frames
 * run. Further tests cover scroll view limits, clipping, and a canvas layout object reused while
 * canvases appear and vanish.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace ef {
namespace {

using test::Canvas;
using test::Rect;

class PointerEventsTest : public test::UiTest {
 protected:
  // Logs "<event><name>" for every event of the trigger on Canvas/<name>.
  void Watch(const std::string& name) {
    auto* t = GameObject::Find("Canvas/" + name)->GetComponent<EventTrigger>();
    // The outer lambda builds one listener per event. Each listener copies the name, because it
    // outlives this call, and appends to the fixture's string, so the order across several watched
    // objects is kept.
    auto log = [this, name](const char* what) { return [this, name, what] { events += what + name + " "; }; };
    t->onPointerEnter.AddListener(log("enter"));
    t->onPointerExit.AddListener(log("exit"));
    t->onPointerDown.AddListener(log("down"));
    t->onPointerUp.AddListener(log("up"));
    t->onPointerClick.AddListener(log("click"));
    t->onBeginDrag.AddListener(log("begin"));
    t->onDrag.AddListener(log("drag"));
    t->onEndDrag.AddListener(log("end"));
  }
  std::string events;
};

// The box spans canvas y 320 to 400, which is also screen y 320 to 400 on a 720-high screen, so y
// 360 is its middle. It is 200 wide: A at x 100 ends at 300, where B begins.
std::string Trigger(const std::string& name, float x) {
  return R"({"name": ")" + name + R"(", "components": [)" + Rect(x, 320, 200, 80) +
         R"(, {"type": "Image"}, {"type": "EventTrigger"}]})";
}

TEST_F(PointerEventsTest, EnterAndExitMoveAlongADragFromOneButtonToTheNext) {
  Load(Canvas(Trigger("A", 100) + "," + Trigger("B", 300)));
  Watch("A");
  Watch("B");
  Step({150, 360});
  Step({150, 360}, true);
  Step({250, 360});  // still on A, far enough to start a drag
  Step({350, 360});  // now over B
  Step({350, 360}, false);
  // Enter and exit follow the pointer, while drag, up and end stay with A, where the press began.
  // B gets no up, and neither gets a click.
  EXPECT_EQ(events, "enterA downA beginA dragA exitA enterB dragA upA endA ");
}

TEST_F(PointerEventsTest, ScriptPressesObjectsByPathAsAPointerWould) {
  // Under spans x 900 to 1000 and the later sibling Cover spans 850 to 1050, so Cover lies on top.
  // Bare has only a rectangle, with nothing that takes the pointer.
  Load(Canvas(Trigger("A", 100) + R"(, {"name": "Off", "active": false, "components": [)" +
              Rect(600, 320, 100, 80) +
              R"(, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Under", "components": [)" +
              Rect(900, 320, 100, 80) + R"(, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Cover", "components": [)" +
              Rect(850, 300, 200, 120) + R"(, {"type": "Image"}]},
      {"name": "Bare", "components": [)" +
              Rect(100, 100, 50, 50) + R"(]})"));
  Watch("A");
  struct Case {
    const char* script;
    const char* error;  // empty: pressed
  } cases[] = {
      {"down Canvas/A\nup Canvas/A\n", ""},
      {"click Canvas/Nowhere\n", "s:1: no object \"Canvas/Nowhere\""},
      {"click Canvas/Off\n", "s:1: \"Canvas/Off\" is not active"},
      {"click Canvas/Under\n", "s:1: \"Canvas/Under\" is covered by \"Canvas/Cover\""},
      {"click Canvas/Bare\n", "s:1: \"Canvas/Bare\" does not react to the pointer"},
  };
  for (const auto& c : cases) {
    // The log is shared by the cases, so it is emptied before each one.
    events.clear();
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(c.script, "s", script, error)) << error;
    auto* player = engine.AddSystem<InputScriptPlayer>(std::move(script), "s");
    // One frame is enough for the whole script, including a down and an up on separate lines.
    Frame();
    if (*c.error == 0) {
      EXPECT_TRUE(player->Errors().empty()) << c.script;
      EXPECT_EQ(events, "downA upA clickA ") << c.script;
    } else {
      ASSERT_EQ(player->Errors().size(), 1u) << c.script;
      EXPECT_EQ(player->Errors()[0], c.error);
    }
  }
}

TEST_F(PointerEventsTest, InactiveObjectsGetNoEventsAndDoNotBlock) {
  Load(Canvas(Trigger("A", 100) + R"(, {"name": "Popup", "active": false, "components": [)" +
              Rect(0, 0, 1280, 720) + R"(, {"type": "Image"}, {"type": "Button"}]})"));
  Watch("A");
  ClickAt({150, 360});
  EXPECT_EQ(events, "enterA downA upA clickA ");
  GameObject::Find("Canvas")->transform().Find("Popup")->gameObject()->SetActive(true);
  events.clear();
  ClickAt({160, 360});
  // The move to the new point finds the popup on top, so A only learns that the pointer left; the
  // press and release go to the popup.
  EXPECT_EQ(events, "exitA ");  // the popup now lies over A
}

TEST_F(PointerEventsTest, ScrollViewMovesItsContentWithinBounds) {
  std::string rows;
  for (int i = 0; i < 10; ++i)
    rows +=
        std::string(i ? "," : "") + R"({"name": "Row)" + std::to_string(i) +
        R"(", "components": [{"type": "RectTransform", "sizeDelta": [0, 50]}, {"type": "Image"}, {"type": "Button"}]})";
  Load(Canvas(R"({"name": "View", "components": [)" + Rect(100, 100, 300, 200) +
              R"(, {"type": "Image"}, {"type": "ScrollView", "content": "Canvas/View/Content"}],
      "children": [{"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
        "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
        {"type": "LayoutGroup", "childControlSize": true, "fitContent": true}], "children": [)" +
              rows + "]}]}"));
  auto* content = GameObject::Find("Canvas/View/Content")->GetComponent<RectTransform>();
  // Ten rows of 50 give 500, which fitContent turns into the height although sizeDelta is 0.
  EXPECT_EQ(content->rect().h, 500);
  auto wheel = [&](float notches) {
    pointer->steps.push_back([notches] {
      // Screen y 520 is canvas y 200, the middle of the view, which spans 100 to 300.
      Input::SetPointer({250, 520});
      Input::AddScroll(notches);
    });
    Frame();
  };
  // Each notch is worth 40 units.
  wheel(-2);  // down: the content moves up by 80
  EXPECT_EQ(content->anchoredPosition.y, 80);
  // The furthest offset is content height minus view height, 500 − 200 = 300.
  wheel(-100);  // never past its end
  EXPECT_EQ(content->anchoredPosition.y, 300);
  wheel(100);
  EXPECT_EQ(content->anchoredPosition.y, 0);
  // A drag that starts on a row scrolls the view and does not click the row.
  int clicks = 0;
  GameObject::Find("Canvas/View/Content/Row1")->GetComponent<Button>()->onClick.AddListener([&] {
    ++clicks;
  });
  // The view's top is at screen y 420, so with the content at 0 Row1 covers 470 to 520 and the
  // press at 500 lands on it. Moving up by 60 scrolls by 60.
  Step({250, 500}, true);
  Step({250, 440});
  Step({250, 440}, false);
  EXPECT_EQ(content->anchoredPosition.y, 60);
  EXPECT_EQ(clicks, 0);
  // Rows below the window are clipped: they are not hit there.
  EXPECT_EQ(ui->events().Raycast({250, 640}, LayoutCanvases({1280, 720})), nullptr);
}

// One layout is kept from frame to frame; canvases that come, go or are hidden
// between two of its runs are laid out, or left out, at the next.
TEST_F(PointerEventsTest, AKeptLayoutFollowsCanvasesThatComeAndGo) {
  Load(Canvas(Trigger("A", 100)));
  CanvasLayout layout;
  ASSERT_EQ(layout.Run({1280, 720}).size(), 1u);
  Load(R"([{"name": "Second", "components": [{"type": "Canvas"}]}])");
  EXPECT_EQ(layout.Run({1280, 720}).size(), 2u) << "a canvas made since";
  GameObject* second = GameObject::Find("Second");
  second->SetActive(false);
  EXPECT_EQ(layout.Run({1280, 720}).size(), 1u) << "a hidden canvas";
  // Shown again before it is destroyed, so its absence from the next run is due to the destruction
  // and not to being hidden.
  second->SetActive(true);
  Destroy(second);
  Frame();
  ASSERT_EQ(layout.Run({1280, 720}).size(), 1u) << "a destroyed canvas";
  EXPECT_EQ(layout.Run({1280, 720}).front().canvas->gameObject()->name, "Canvas");
}

}  // namespace
}  // namespace ef
