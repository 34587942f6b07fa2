#include <algorithm>
#include <string>

#include "engine/physics/collider_2d.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace ef::test {
namespace {

// An eight-sided body walked along the floor by code, a small step each physics
// step, as characters walk: where one floor collider ends and the next begins, it
// should stay on the floor and feel the floor's face, not the corner of the next piece
// (a character that walks along the face it touches would climb that corner).
const char* kWalker = R"({"name": "Mover", "position": [-2, 0.6], "components": [
    {"type": "Rigidbody2D", "fixedRotation": true, "gravityScale": 1.5},
    {"type": "CapsuleCollider2D", "size": [0.425, 0.875], "friction": 1}, {"type": "ContactLog"}]})";

class EdgeTest : public PhysicsTest {
 protected:
  struct Walked {
    float rise;        // above where the walker stood
    Vec2 tiltedFloor;  // a contact normal other than straight up, if one was felt
  };
  Walked WalkTo(float x);
};

EdgeTest::Walked EdgeTest::WalkTo(float x) {
  Step(30);
  GameObject* mover = Object("Mover");
  const float standing = mover->transform().Position().y;
  Walked w{0, {0, 1}};
  Log("Mover")->entries.clear();
  while (mover->transform().Position().x < x) {
    Vec3 p = mover->transform().Position();
    mover->transform().SetPosition({p.x + 0.05f, p.y, p.z});
    Step();
    w.rise = std::max(w.rise, mover->transform().Position().y - standing);
  }
  for (const auto& e : Log("Mover")->entries)
    if (e.what != "Exit" && e.normal != Vec2(0, 1)) w.tiltedFloor = e.normal;
  return w;
}

// Two floors meeting at x = 0, each its own collider, as boxes or as one-sided tops
// that each go on into the other. A one-sided top runs right to left, so that its
// open side faces up.
const char* kBoxFloors = R"(
    {"name": "Left", "position": [-2, -0.5], "components": [{"type": "BoxCollider2D", "size": [4, 1]}]},
    {"name": "Right", "position": [2, -0.5], "components": [{"type": "BoxCollider2D", "size": [4, 1]}]})";
const char* kOneSidedFloors = R"(
    {"name": "Left", "components": [{"type": "EdgeCollider2D", "oneSided": true, "points": [[0, 0], [-4, 0]],
      "useAdjacentStartPoint": true, "adjacentStartPoint": [1, 0],
      "useAdjacentEndPoint": true, "adjacentEndPoint": [-4, -1]}]},
    {"name": "Right", "components": [{"type": "EdgeCollider2D", "oneSided": true, "points": [[4, 0], [0, 0]],
      "useAdjacentStartPoint": true, "adjacentStartPoint": [4, -1],
      "useAdjacentEndPoint": true, "adjacentEndPoint": [-1, 0]}]})";

TEST_F(EdgeTest, AWalkerFeelsOnlyTheFloorsFaceWhereOneSidedFloorsKnowTheirNeighbours) {
  struct Case {
    const char* name;
    const char* floors;
    bool smooth;
  } cases[] = {
      {"two boxes side by side", kBoxFloors, false},
      {"one-sided tops going on into each other", kOneSidedFloors, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"Left", "Right", "Mover"})
      if (GameObject* old = Object(name)) engine.DestroyImmediate(old);
    Step();
    Load(std::string(R"({"objects": [)") + c.floors + "," + kWalker + "]}");
    Walked w = WalkTo(2);
    if (!c.smooth) {
      EXPECT_NE(w.tiltedFloor, Vec2(0, 1)) << "the corner at the seam is felt";
      continue;
    }
    EXPECT_EQ(w.tiltedFloor, Vec2(0, 1)) << "felt only the floor's face";
    EXPECT_LE(w.rise, 0.005f);
    const auto* stay = Log("Mover")->Last("Stay");
    ASSERT_NE(stay, nullptr);
    EXPECT_EQ(stay->other, "Right");
    EXPECT_EQ(stay->count, 2);
  }
}

TEST_F(EdgeTest, AOneSidedEdgeStopsBodiesOnlyOnItsOpenSide) {
  struct Case {
    const char* name;
    bool oneSided;
    float fromY, velocityY;
    bool passes;
  } cases[] = {
      {"one-sided, falling onto its open side", true, 1, -2, false},
      {"one-sided, rising from behind", true, -1, 8, true},
      {"two-sided, rising from below", false, -1, 8, false},
  };
  // Each case a shelf and a ball of its own, far enough apart not to meet.
  std::string objects;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string x = std::to_string(i * 10), n = std::to_string(i);
    objects +=
        std::string(i ? "," : "") + R"({"name": "Shelf)" + n + R"(", "position": [)" + x +
        R"(, 0], "components": [{"type": "EdgeCollider2D", "points": [[2, 0], [-2, 0]], "oneSided": )" +
        (c.oneSided ? "true" : "false") + R"(}]}, {"name": "Ball)" + n + R"(", "position": [)" + x + ", " +
        std::to_string(c.fromY) + R"(], "components": [{"type": "Rigidbody2D", "gravityScale": 0,
               "velocity": [0, )" +
        std::to_string(c.velocityY) + R"(]}, {"type": "CircleCollider2D", "radius": 0.2}]})";
  }
  Load(R"({"objects": [)" + objects + "]}");
  Step(30);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    float y = Object("Ball" + std::to_string(i))->transform().Position().y;
    if (c.passes)
      EXPECT_GT(y, 0.5f) << c.name;
    else
      EXPECT_EQ(y > 0, c.fromY > 0) << c.name << ": kept on the side it came from, at " << y;
  }
}

}  // namespace
}  // namespace ef::test
