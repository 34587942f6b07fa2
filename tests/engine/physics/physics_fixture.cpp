/*
 * Turns contact callbacks into log entries that tests can query, and JSON text into live objects.
 * SetUp registers ContactLog first, so that scenes given to Load can name it.
 */
#include "tests/engine/physics/physics_fixture.hpp"

#include "engine/core/registration.hpp"
#include "engine/physics/collider_2d.hpp"

namespace ef::test {

std::vector<std::string> ContactLog::Sequence() const {
  std::vector<std::string> out;
  for (const auto& e : entries)
    if (out.empty() || out.back() != e.what) out.push_back(e.what);
  return out;
}

// Searches from the newest entry back. The result points into entries, so a later callback may
// invalidate it.
const ContactLog::Entry* ContactLog::Last(const std::string& what) const {
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->what == what) return &*it;
  return nullptr;
}

void ContactLog::Record(const char* what, const Collision2D& c) {
  Entry e{what, c.gameObject->name, c.contactCount(), {}, c.normal, c.enabled};
  for (const auto& p : c.contacts) e.points.push_back(p.point);
  entries.push_back(std::move(e));
}

void ContactLog::RecordTrigger(const char* what, Collider2D& c) {
  entries.push_back({what, c.gameObject()->name, 0, {}, {}, true});
}

EF_COMPONENT(ContactLog) {}

void PhysicsTest::SetUp() { DescribeContactLog(TypeRegistry::Get()); }

void PhysicsTest::Load(const std::string& json) {
  auto built = BuildObjects(nlohmann::json::parse(json), "test.json", nullptr);
  // Build errors fail the test without ending it; whatever was built is still born.
  for (const auto& e : built.errors) ADD_FAILURE() << e;
  Birth(built.roots);
}

}  // namespace ef::test
