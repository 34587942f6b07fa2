/*
 * Checks where the camera wants to look, mostly through targetCamPos, in two situations that begin
 * with the same held pointer. With a UI control selected, the target follows the heroes; with
 * nothing selected, the press drags the view until it meets its low bounds.
 */
#include <gtest/gtest.h>

#include "engine/ui/event_system.hpp"
#include "game/play/camera_controll.hpp"
#include "tests/support/play_fixture.hpp"

namespace ef {
namespace {

using CameraTest = test::PlayFixture;

const char* kWide =
    "..............................\n"
    ".F.I.......................D.E\n"
    "##############################\n";

TEST_F(CameraTest, WhileAControlIsHeldItFramesBothOrTheDrivenHero) {
  ASSERT_TRUE(Load(kWide));
  EventSystem events;
  Frames(5);
  auto* camera = cameraControll::instance.get();
  ASSERT_TRUE(camera);
  events.SetSelected(GameObject::Find("CanvasController/ButtonA"));  // a control on the UI layer
  // The target is the midpoint while the heroes are near: (5 + 15) / 2 = 10 and (20 + 25.5) / 2 =
  // 22.75. At 5 and 21 they are 16 apart, so it is ice's own x, 21, and not the midpoint 13.
  struct Case {
    float fireX, iceX, expectX;
  } cases[] = {{5, 15, 10}, {5, 21, 21}, {20, 25.5f, 22.75f}};
  for (const auto& c : cases) {
    Place(FireHero(), {c.fireX, 1.5f});
    Place(IceHero(), {c.iceX, 1.5f});
    Input::SetPointer({100, 600}, true);
    Frames(3);
    EXPECT_NEAR(camera->targetCamPos.x, c.expectX, 0.05f) << c.fireX << " " << c.iceX;
    EXPECT_NEAR(camera->targetCamPos.y, 1.44f, 0.05f) << "the heroes' height, inside the bounds";
    Input::SetPointer({100, 600}, false);
    Frames(1);
  }
  Vec3 held = camera->targetCamPos;
  Place(IceHero(), {2, 1.5f});
  Frames(10);
  EXPECT_EQ(camera->targetCamPos, held) << "without a pointer held the target stays";
}

TEST_F(CameraTest, DraggingElsewhereMovesTheViewWithinItsBounds) {
  ASSERT_TRUE(Load(kWide));
  EventSystem events;
  Frames(5);
  auto* camera = cameraControll::instance.get();
  Input::SetPointer({640, 360}, true);
  Frames(3);
  EXPECT_NEAR(camera->mouse1.x, camera->transform().Position().x, 1.f)
      << "the press is where the drag starts";
  // The pointer ends 952 to the right of its start, far enough that the target must be stopped by
  // the bound.
  for (int i = 0; i < 120; ++i) {
    Input::SetPointer({640.f + 8 * i, 360.f - 8 * i}, true);
    Frames(1);
  }
  EXPECT_FLOAT_EQ(camera->targetCamPos.x, camera->lowX) << "dragged right, the view heads left to its bound";
  EXPECT_FLOAT_EQ(camera->targetCamPos.y, camera->lowY);
  Vec3 position = camera->transform().Position();
  EXPECT_LT(position.x, 15);
  Input::SetPointer({0, 0}, false);
}

}  // namespace
}  // namespace ef
