#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/physics/collision_2d.hpp"

namespace ef::test {

// Writes down every contact callback its object receives.
class ContactLog : public Component {
 public:
  struct Entry {
    std::string what;  // "Enter", "Stay", "Exit", "TriggerEnter", ...
    std::string other;
    int count = 0;
    std::vector<Vec2> points;
    Vec2 normal;
    bool enabled = false;
  };
  std::vector<Entry> entries;

  void OnCollisionEnter2D(const Collision2D& c) override { Record("Enter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { Record("Stay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Record("Exit", c); }
  void OnTriggerEnter2D(Collider2D& c) override { RecordTrigger("TriggerEnter", c); }
  void OnTriggerStay2D(Collider2D& c) override { RecordTrigger("TriggerStay", c); }
  void OnTriggerExit2D(Collider2D& c) override { RecordTrigger("TriggerExit", c); }

  // The kinds in order, with runs of the same kind folded into one.
  std::vector<std::string> Sequence() const;
  const Entry* Last(const std::string& what) const;

 private:
  void Record(const char* what, const Collision2D& c);
  void RecordTrigger(const char* what, Collider2D& c);
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Builds and wakes the objects of a scene document given as JSON text.
  void Load(const std::string& json);
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Frame(0.02f);
  }
  GameObject* Object(const std::string& name) { return GameObject::Find(name); }
  ContactLog* Log(const std::string& name) { return Object(name)->GetComponent<ContactLog>(); }

  Engine engine;
};

}  // namespace ef::test
