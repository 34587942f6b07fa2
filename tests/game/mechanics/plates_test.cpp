#include "game/mechanics/plates.hpp"

#include <gtest/gtest.h>

#include "engine/ui/slider.hpp"
#include "tests/game/mechanics/mechanics_fixture.hpp"

namespace ef::test {
namespace {

constexpr float kFrame = 0.02f;

// A plate at `at` whose gate hangs at (10, 0) and drops to (10, -3) while pressed.
std::string Plate(const std::string& name, const std::string& type, Vec2 at, const std::string& extra = "") {
  std::string fields = R"("Rope": "Gate", "pos1": "GateUp", "pos2": "GateDown", "nutbam": ")" + name +
                       R"(/Button", "pos1nut": ")" + name + R"(/ButtonUp", "pos2nut": ")" + name +
                       R"(/ButtonDown")";
  return SceneObject(
      name, "", at,
      R"({"type": "BoxCollider2D", "size": [1, 0.5], "isTrigger": true},
                        {"type": ")" +
          type + R"(", )" + fields + extra + "}",
      Marker("Button", {0, 0}) + "," + Marker("ButtonUp", {0, 0}) + "," + Marker("ButtonDown", {0, -0.1f}));
}

std::vector<std::string> GateParts() {
  return {Marker("Gate", {10, 0}), Marker("GateUp", {10, 0}), Marker("GateDown", {10, -3})};
}

class PlatesTest : public MechanicsTest {
 protected:
  float GateY() { return Position("Gate").y; }
};

TEST_F(PlatesTest, SharedPlatesHandTheHeroFlagsOver) {
  auto objects = GateParts();
  objects.push_back(Plate("PlateA", "controllerRope", {0, 0}));
  objects.push_back(Plate("PlateB", "controllerRope", {0.8f, 0}));
  objects.push_back(Floater("Fire", "Player", {-0.2f, 0}));
  objects.push_back(Floater("Ice", "PlayerIce", {1.1f, 0}));
  Load(Scene(objects));
  Frames(3);
  EXPECT_TRUE(controllerRope::down1);
  EXPECT_TRUE(controllerRope::down2);

  // Ice steps off its plate: only its own flag goes, fire keeps every gate down.
  Place("Ice", {5, 0});
  Frames(2);
  EXPECT_TRUE(controllerRope::down1);
  EXPECT_FALSE(controllerRope::down2);

  // Fire crosses from one plate to the other: leaving the first clears its flag,
  // and the plate it now stands on sets it again at the next step.
  Place("Fire", {1.1f, 0});
  Frames(2);
  EXPECT_TRUE(controllerRope::down1);
  Frames(150);
  EXPECT_FLOAT_EQ(GateY(), -3);
  EXPECT_FLOAT_EQ(Position("PlateA/Button").y, -0.1f);
}

struct BoxCase {
  const char* name;
  const char* plate;
  float gateY;  // where the gate is once the box has rested on the plate for 4 s
};

class BoxOnPlateTest : public PlatesTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxOnPlateTest, BoxPressesOnlyOwnPlates) {
  auto objects = GateParts();
  objects.push_back(Plate("Plate", GetParam().plate, {0, 0}));
  objects.push_back(Floater("Crate", "box", {0, 0}));
  Load(Scene(objects));
  Frames(200);
  EXPECT_FLOAT_EQ(GateY(), GetParam().gateY);
}

INSTANTIATE_TEST_SUITE_P(Plates, BoxOnPlateTest,
                         ::testing::Values(BoxCase{"OwnPlateHoldsItsGate", "controllerRope2", -3},
                                           BoxCase{"SharedPlateIgnoresIt", "controllerRope", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatesTest, HoldTimerKeepsTheGateOpenThenRefills) {
  auto objects = GateParts();
  objects.push_back(Plate("Plate", "controllerRope2", {0, 0},
                          R"(, "deNut": "Timer", "timeOpen": 3, "timeSlider": "Timer")"));
  objects.push_back(SceneObject("Timer", "", {0, 2}, R"({"type": "Slider"})"));
  objects.push_back(Floater("Ice", "PlayerIce", {0, 0}));
  Load(Scene(objects));
  Frames(160);  // 3.2 s: the gate is fully down
  ASSERT_FLOAT_EQ(GateY(), -3);
  auto* plate = Object("Plate")->GetComponent<controllerRope2>();
  EXPECT_FLOAT_EQ(plate->t, 3);

  Place("Ice", {5, 0});
  Frames(145);  // 2.9 s after release: still open, the slider running down
  EXPECT_FLOAT_EQ(GateY(), -3);
  auto* slider = Object("Timer")->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->maxValue, 3);
  EXPECT_NEAR(slider->value, plate->t, 1e-6);
  EXPECT_GT(plate->t, 0);
  Frames(55);  // 4 s after release: about 1 s of closing at 1 unit per second
  EXPECT_FLOAT_EQ(plate->t, 0);
  EXPECT_NEAR(GateY(), -3 + 50 * kFrame, 3 * kFrame);

  Place("Ice", {0, 0});  // back on before the gate is shut
  Frames(3);
  EXPECT_FLOAT_EQ(plate->t, 3);
  Frames(100);
  EXPECT_FLOAT_EQ(GateY(), -3);
}

}  // namespace
}  // namespace ef::test
