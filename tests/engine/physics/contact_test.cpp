/*
 * Checks which contact callbacks objects hear, in what order and with what data. The scenes put a
 * ContactLog on the objects to be watched; after some steps the tests query it for the last entry
 * of a kind, the folded sequence of kinds, or the raw entries. A table covers solid contacts seen
 * from both sides. The trigger tests cover passing through a zone, components added or destroyed
 * while touching, and colliders that go away while still inside.
 */
#include <cmath>

#include "engine/physics/collider_2d.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace ef::test {
namespace {

// One element for a scene's "objects" array; the caller adds the brackets and commas. The top face
// lies at y = 0.5.
const char* kGround = R"({"name": "Ground", "position": [0, 0],
  "components": [{"type": "BoxCollider2D", "size": [20, 1]}, {"type": "ContactLog"}]})";

struct ContactCase {
  const char* name;
  std::string objects;  // besides the ground
  int steps;
  int count;
  Vec2 normal;       // on the "Mover", from what it touches toward it
  bool exactNormal;  // axis normals must be exact; others within 0.02
  const char* touched;
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class ContactTable : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTable, ReportsCountPointsAndNormal) {
  const ContactCase& c = GetParam();
  Load(std::string(R"({"objects": [)") + kGround + "," + c.objects + "]}");
  Step(c.steps);
  // The last Stay shows the settled contact. The pointer leads into the log's vector, so no step
  // may run while it is in use.
  const auto* stay = Log("Mover")->Last("Stay");
  ASSERT_NE(stay, nullptr);
  EXPECT_EQ(stay->other, c.touched);
  EXPECT_EQ(stay->count, c.count);
  EXPECT_TRUE(stay->enabled);
  if (c.exactNormal) {
    EXPECT_EQ(stay->normal, c.normal);
  } else {
    EXPECT_NEAR(stay->normal.x, c.normal.x, 0.02f);
    EXPECT_NEAR(stay->normal.y, c.normal.y, 0.02f);
  }
  // Only a body lying flat on a level face fits this, here BoxOnFlatGround. The points are
  // expected from left to right.
  if (c.count == 2 && c.normal == Vec2(0, 1)) {
    EXPECT_EQ(stay->points[0].y, stay->points[1].y);  // resting flat: both points at one height
    EXPECT_LT(stay->points[0].x, stay->points[1].x);
  }
  // The other side hears the same contact with the normal turned round.
  ASSERT_NE(Log(c.touched), nullptr);
  const auto* other = Log(c.touched)->Last("Stay");
  ASSERT_NE(other, nullptr);
  // Exact even for slanted normals, since both sides describe one contact. A zero component may
  // turn into -0, which still compares equal to 0.
  EXPECT_EQ(other->normal, -stay->normal);
  EXPECT_EQ(other->points.size(), stay->points.size());
}

// The normal of a face turned by 30 degrees: up, (0, 1), becomes (-sin 30, cos 30), about (-0.5,
// 0.866).
const float kSin30 = std::sin(30 * kDegToRad), kCos30 = std::cos(30 * kDegToRad);

// Step counts leave time to arrive and settle. In BoxAgainstWall the gap from the mover's edge at
// x = 0.4 to the wall's face at 2.5 is 2.1, which takes 0.7 s or 35 steps at 3 units per second,
// so 60 steps end well into the contact. In CircleOnSlope the second circle is a disabled trigger,
// and the contact count must stay at 1 despite it.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ContactTable,
    ::testing::Values(ContactCase{"BoxOnFlatGround",
                                  R"({"name": "Mover", "position": [0.3, 1.2], "components": [
            {"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}, {"type": "ContactLog"}]})",
                                  60,
                                  2,
                                  {0, 1},
                                  true,
                                  "Ground"},
                      ContactCase{"CircleOnSlope",
                                  R"({"name": "Slope", "position": [0, 3], "rotation": 30, "components": [
            {"type": "BoxCollider2D", "size": [8, 1]}, {"type": "ContactLog"}]},
            {"name": "Mover", "position": [0, 5], "components": [
            {"type": "Rigidbody2D", "fixedRotation": true}, {"type": "CircleCollider2D", "radius": 0.3},
            {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true, "enabled": false},
            {"type": "ContactLog"}]})",
                                  40,
                                  1,
                                  {-kSin30, kCos30},
                                  false,
                                  "Slope"},
                      ContactCase{"BoxAgainstWall",
                                  R"({"name": "Wall", "position": [3, 2], "components": [
            {"type": "BoxCollider2D", "size": [1, 3]}, {"type": "ContactLog"}]},
            {"name": "Mover", "position": [0, 2.5], "components": [
            {"type": "Rigidbody2D", "gravityScale": 0, "velocity": [3, 0], "fixedRotation": true},
            {"type": "BoxCollider2D", "size": [0.8, 0.8]}, {"type": "ContactLog"}]})",
                                  60,
                                  2,
                                  {-1, 0},
                                  true,
                                  "Wall"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CollisionEntersStaysThenExits) {
  Load(std::string(R"({"objects": [)") + kGround +
       R"(, {"name": "Mover", "position": [0, 1.5], "components": [
      {"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}, {"type": "ContactLog"}]}]})");
  Step(50);
  Object("Mover")->transform().SetPosition({0, 5});  // lifted by code
  // Long enough for the exit to be reported, yet too short to fall back from y = 5 and enter
  // again.
  Step(2);
  EXPECT_EQ(Log("Mover")->Sequence(), (std::vector<std::string>{"Enter", "Stay", "Exit"}));
  EXPECT_EQ(Log("Mover")->Last("Exit")->count, 0);
}

TEST_F(PhysicsTest, TriggerIsEnteredAndLeft) {
  Load(R"({"objects": [
    {"name": "Zone", "position": [0, 2], "components": [
      {"type": "BoxCollider2D", "size": [2, 1], "isTrigger": true}, {"type": "ContactLog"}]},
    {"name": "Mover", "position": [0, 4], "components": [
      {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2}, {"type": "ContactLog"}]}]})");
  // The zone spans y = 1.5 to 2.5, so a ball of radius 0.2 enters with its centre at 2.7 and
  // leaves at 1.3. From y = 4 that takes well under one second, and 100 steps are two.
  Step(100);
  std::vector<std::string> expected{"TriggerEnter", "TriggerStay", "TriggerExit"};
  EXPECT_EQ(Log("Zone")->Sequence(), expected);
  EXPECT_EQ(Log("Mover")->Sequence(), expected);
  EXPECT_EQ(Log("Zone")->entries.front().other, "Mover");
}

// Counts the trigger stays its object hears.
class StayCounter : public Component {
 public:
  // Points to a count owned by the test, so it can still be read after the component is destroyed.
  // It must be set before the next step, because the callback writes through it.
  int* stays = nullptr;
  void OnTriggerStay2D(Collider2D&) override { ++*stays; }
};

// Callbacks go to the components the object has at the time: one added while touching
// hears the contact go on, one destroyed hears nothing more.
TEST_F(PhysicsTest, CallbacksFollowComponentsAddedAndDestroyed) {
  Load(R"({"objects": [
    {"name": "Zone", "components": [{"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true},
      {"type": "ContactLog"}]},
    {"name": "Mover", "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D"}]}]})");
  Step(2);
  int stays = 0;
  auto* counter = Object("Zone")->AddComponent<StayCounter>();
  counter->stays = &stays;
  Step(1);
  EXPECT_EQ(stays, 1);
  engine.Destroy(counter);
  Step(1);  // its last stay: the destroy happens at the end of the frame
  Step(2);
  // One stay from the step after the counter was added and one from the step that ended with its
  // destruction; the two steps after that add none.
  EXPECT_EQ(stays, 2);
  EXPECT_EQ(Log("Zone")->Sequence(), (std::vector<std::string>{"TriggerEnter", "TriggerStay"}));
  // Six steps have run with one entry each: a TriggerEnter, then five TriggerStay. The log goes on
  // undisturbed while its neighbour comes and goes.
  EXPECT_EQ(Log("Zone")->entries.size(), 6u);
}

// However a collider leaves, both sides hear it at once: a hero that dies inside its
// door closes the door.
enum class Leave { DisableCollider, DestroyObject, DeactivateObject };

// Serves both the printed parameter and the generated test name. The default branch covers
// DeactivateObject, so every path returns a string.
std::string LeaveName(Leave leave) {
  switch (leave) {
    case Leave::DisableCollider:
      return "DisableCollider";
    case Leave::DestroyObject:
      return "DestroyObject";
    default:
      return "DeactivateObject";
  }
}

void PrintTo(Leave leave, std::ostream* os) { *os << LeaveName(leave); }

class LeaveTable : public PhysicsTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeaveTable, ReportsExitToBothSides) {
  Load(R"({"objects": [
    {"name": "Door", "position": [0, 0], "components": [
      {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "ContactLog"}]},
    {"name": "Hero", "position": [0, 0], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.5]},
      {"type": "ContactLog"}]},
    {"name": "Watcher", "components": [{"type": "ContactLog"}]}]})");
  Step(2);
  GameObject* hero = Object("Hero");
  // Fetched while the hero is still there, so no lookup by name is needed after it leaves. When
  // the hero is destroyed this pointer dangles, which is why the checks on it below skip that
  // case.
  ContactLog* heroLog = hero->GetComponent<ContactLog>();
  ASSERT_EQ(Log("Door")->Sequence(), (std::vector<std::string>{"TriggerEnter", "TriggerStay"}));
  size_t heroEntries = heroLog->entries.size();
  switch (GetParam()) {
    case Leave::DisableCollider:
      hero->GetComponent<BoxCollider2D>()->SetEnabled(false);
      break;
    case Leave::DestroyObject:
      // Destroy would wait for the end of the frame; only the immediate form lets the exit be
      // checked without another step.
      engine.DestroyImmediate(hero);
      break;
    case Leave::DeactivateObject:
      hero->SetActive(false);
      break;
  }
  // No step has run since the switch, so the exit must have been delivered from inside the call
  // that removed the collider.
  EXPECT_EQ(Log("Door")->entries.back().what, "TriggerExit");
  if (GetParam() != Leave::DestroyObject) {
    // Exactly one more entry: the hero hears the exit once, not again for each thing that is
    // switched off.
    EXPECT_EQ(heroLog->entries.size(), heroEntries + 1);
    EXPECT_EQ(heroLog->entries.back().what, "TriggerExit");
  }
  // Further steps could bring a late TriggerStay or a new TriggerEnter if the contact were still
  // remembered somewhere.
  Step(3);
  EXPECT_EQ(Log("Door")->entries.back().what, "TriggerExit");  // and nothing after it
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeaveTable,
                         ::testing::Values(Leave::DisableCollider, Leave::DestroyObject,
                                           Leave::DeactivateObject),
                         [](const auto& info) { return LeaveName(info.param); });

}  // namespace
}  // namespace ef::test
