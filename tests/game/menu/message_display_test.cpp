#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/resources/assets.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/canvas_wait_to_leave.hpp"
#include "tests/support/game_fixture.hpp"

namespace ef {
namespace {

class MessageDisplayTest : public test::GameFixture {
 protected:
  MessageDisplayTest() { SetAssetRoot(EF_TEST_ASSETS); }
  static std::string Shown() {
    GameObject* go = CanvasWaitToLeave::objMessage.get();
    auto* text = go ? go->GetComponentInChildren<Text>(true) : nullptr;
    return text ? text->text : "<none>";
  }
  static int NoticesOnScreen() {
    int n = 0;
    for (GameObject* root : Engine::Instance().Roots()) n += root->name == "CanvasWaitToLeave";
    return n;
  }
};

TEST_F(MessageDisplayTest, OneMessageAtATime) {
  GameObject* first = CanvasWaitToLeave::ShowMessage("Leaving the room, please wait.");
  ASSERT_NE(first, nullptr);
  GameObject* second = CanvasWaitToLeave::ShowMessage("Friend is already on your list.");
  EXPECT_EQ(second, first) << "a second request shares the notice on screen";
  EXPECT_EQ(Shown(), "Leaving the room, please wait.");
  Frames(1);
  EXPECT_EQ(NoticesOnScreen(), 1);
  // Destroying the shared object removes both requests; the next one shows its own text.
  Destroy(first);
  Frames(1);
  EXPECT_EQ(CanvasWaitToLeave::objMessage.get(), nullptr);
  CanvasWaitToLeave::ShowMessage("This word is prohibited within the game.");
  EXPECT_EQ(Shown(), "This word is prohibited within the game.");
}

TEST_F(MessageDisplayTest, DeleteThenShowInTheSameFrameShowsTheNewText) {
  CanvasWaitToLeave::ShowMessage("old");
  CanvasWaitToLeave::DeleteMessage();
  CanvasWaitToLeave::ShowMessage("new");
  Frames(1);
  EXPECT_EQ(Shown(), "new");
  EXPECT_EQ(NoticesOnScreen(), 1);
}

// A notice timed for three seconds that was removed early must not take a newer notice
// with it when its three seconds are up.
TEST_F(MessageDisplayTest, AnEarlierTimerNeverDeletesANewerNotice) {
  CanvasWaitToLeave::ShowMessageFor("Friend is already on your list.", 3);
  Frames(60);
  CanvasWaitToLeave::DeleteMessage();
  Frames(30);
  CanvasWaitToLeave::ShowMessage("Leaving the room, please wait.");
  Frames(150);  // past the first notice's three seconds
  EXPECT_EQ(Shown(), "Leaving the room, please wait.");
  EXPECT_EQ(NoticesOnScreen(), 1);
  // The timed one itself does go after its time.
  CanvasWaitToLeave::DeleteMessage();
  CanvasWaitToLeave::ShowMessageFor("gone soon", 1);
  Frames(70);
  EXPECT_EQ(Shown(), "<none>");
}

}  // namespace
}  // namespace ef
