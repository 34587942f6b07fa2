/*
 * Turns JSON scene text into live objects for the mechanism tests and finds them again.
 * SceneObject and the helpers built on it write the text; Load parses, builds and wakes it, and
 * keeps the roots so that Object can search them later. Statics are reset before and after each
 * test, so flags shared between components do not carry over.
 */
#include "tests/game/mechanics/mechanics_fixture.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"

namespace ef::test {

MechanicsTest::MechanicsTest() { ResetStatics(); }

MechanicsTest::~MechanicsTest() { ResetStatics(); }

void MechanicsTest::Load(const std::string& json) {
  auto built = BuildObjects(nlohmann::json::parse(json), "test.json", nullptr);
  // Build errors fail the test but do not stop it, so all of them are reported.
  for (const auto& e : built.errors) ADD_FAILURE() << e;
  Birth(built.roots);
  for (GameObject* root : built.roots) roots_.push_back(root);
}

GameObject* MechanicsTest::Object(const std::string& path) {
  // The engine's own lookup goes first; the walk over the loaded roots then also reaches inactive
  // objects, by path or by bare name. The first match wins, so names should be unique.
  GameObject* found = GameObject::Find(path);
  for (const auto& root : roots_)
    if (root)
      root->VisitHierarchy(true, [&](GameObject& go) {
        if (!found && (go.Path() == path || go.name == path)) found = &go;
      });
  return found;
}

std::string SceneObject(const std::string& name, const std::string& tag, Vec2 at,
                        const std::string& components, const std::string& children) {
  // Text is inserted without escaping, so names and tags must not contain quotes or backslashes.
  std::string o = R"({"name": ")" + name + R"(", "tag": ")" + (tag.empty() ? "Untagged" : tag) +
                  R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                  R"(], "components": [)" + components + "]";
  if (!children.empty()) o += R"(, "children": [)" + children + "]";
  return o + "}";
}

std::string Marker(const std::string& name, Vec2 at) { return SceneObject(name, "", at, ""); }

std::string Floater(const std::string& name, const std::string& tag, Vec2 at) {
  return SceneObject(name, tag, at,
                     R"({"type": "Rigidbody2D", "gravityScale": 0, "fixedRotation": true},
                        {"type": "BoxCollider2D", "size": [0.4, 0.4]})");
}

std::string Scene(const std::vector<std::string>& objects) {
  std::string s = R"({"objects": [)";
  for (size_t i = 0; i < objects.size(); ++i) s += (i ? ", " : "") + objects[i];
  return s + "]}";
}

}  // namespace ef::test
