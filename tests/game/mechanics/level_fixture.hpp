#pragma once

#include <map>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "tests/support/game_fixture.hpp"

namespace ef::test {

// Plays tiny levels with mechanism entities on the game's real level base,
// heroes and mechanism templates.
class LevelFixture : public GameFixture {
 protected:
  LevelFixture();
  ~LevelFixture() override { Input::Reset(); }

  // Loads a level from its map rows (top first) and its entity lines.
  bool Load(const std::string& rows, const std::string& entities, const std::string& name = "Fixture");
  void Frames(int n);
  void Hold(Key key, int frames);

 public:
  // By path from the roots, hidden objects too.
  GameObject* At(const std::string& path) const;
  template <typename C>
  C* Part(const std::string& path) const {
    GameObject* go = At(path);
    return go ? go->GetComponent<C>() : nullptr;
  }
  Vec2 Where(const std::string& path) const;

 private:
  std::map<std::string, std::string> levels_;
};

}  // namespace ef::test
