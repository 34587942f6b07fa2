#pragma once

#include <string>

#include "engine/core/game_object.hpp"
#include "tests/support/play_fixture.hpp"

namespace ef::test {

// Plays tiny levels with mechanism entities on the game's real level base,
// heroes and mechanism templates.
class LevelFixture : public PlayFixture {
 protected:
  // Loads a level from its map rows (top first) and its entity lines.
  bool Load(const std::string& rows, const std::string& entities, const std::string& name = "Fixture");

 public:
  // By path from the roots, hidden objects too.
  GameObject* At(const std::string& path) const;
  template <typename C>
  C* Part(const std::string& path) const {
    GameObject* go = At(path);
    return go ? go->GetComponent<C>() : nullptr;
  }
  Vec2 Where(const std::string& path) const;
};

}  // namespace ef::test
