#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"

namespace ef::test {

// A tiny scene of mechanism parts, run at one physics step per frame.
class MechanicsTest : public ::testing::Test {
 protected:
  MechanicsTest();
  ~MechanicsTest() override;

  // Builds and wakes the objects of a scene document given as JSON text.
  void Load(const std::string& json);
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // By path from the roots, hidden objects too.
  GameObject* Object(const std::string& path);
  Vec3 Position(const std::string& path) { return Object(path)->transform().Position(); }
  void Place(const std::string& path, Vec2 at) { Object(path)->transform().SetPosition(at); }

  Engine engine;

 private:
  std::vector<Ref<GameObject>> roots_;
};

// A scene object as JSON text: name, tag, position and components.
std::string SceneObject(const std::string& name, const std::string& tag, Vec2 at,
                        const std::string& components, const std::string& children = "");
// A plain object standing for a marker point.
std::string Marker(const std::string& name, Vec2 at);
// A dynamic body that floats where it is put, standing in for a hero or a box.
std::string Floater(const std::string& name, const std::string& tag, Vec2 at);
std::string Scene(const std::vector<std::string>& objects);

}  // namespace ef::test
