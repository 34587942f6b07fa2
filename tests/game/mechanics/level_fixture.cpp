/*
 * Wraps map rows and entity lines into a whole level text and finds the resulting objects by path.
 */
#include "tests/game/mechanics/level_fixture.hpp"

namespace ef::test {

// The rows must end in a newline, or "end" would join the last one.
bool LevelFixture::Load(const std::string& rows, const std::string& entities, const std::string& name) {
  return LoadLevel("camera lowX=0 highX=30\nmap\n" + rows + "end\nentities\n" + entities + "\nend\n", name);
}

GameObject* LevelFixture::At(const std::string& path) const { return GameObject::FindByPath(path, true); }

// A missing object gives a far-off point, so position checks fail without a null access.
Vec2 LevelFixture::Where(const std::string& path) const {
  GameObject* go = At(path);
  return go ? go->transform().Position().xy() : Vec2{-999, -999};
}

}  // namespace ef::test
