#include "tests/game/mechanics/level_fixture.hpp"

#include "engine/resources/assets.hpp"
#include "game/levels/entity_kinds.hpp"
#include "game/levels/level_expander.hpp"

namespace ef::test {

LevelFixture::LevelFixture() {
  SetAssetRoot(EF_TEST_ASSETS);
  RegisterBasicEntityKinds();
  RegisterMechanismEntityKinds();
  Input::Reset();
  engine.Scenes().LoadBuildList();
  engine.Scenes().AddSource([this](const std::string& name, std::string& file,
                                   std::string& error) -> std::optional<nlohmann::json> {
    auto it = levels_.find(name);
    if (it == levels_.end()) return std::nullopt;
    file = name + ".level";
    auto level = ParseLevel(it->second, file, error);
    if (!level) return std::nullopt;
    nlohmann::json scene;
    error = ExpandLevel(*level, scene);
    if (!error.empty()) return std::nullopt;
    return scene;
  });
}

bool LevelFixture::Load(const std::string& rows, const std::string& entities, const std::string& name) {
  levels_[name] = "camera lowX=0 highX=30\nmap\n" + rows + "end\nentities\n" + entities + "\nend\n";
  return engine.LoadSceneNow(name);
}

// Input set between frames counts for the next frame, as the platform's feed does.
void LevelFixture::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    engine.Frame(1.f / 60);
    Input::NewFrame();
  }
}

void LevelFixture::Hold(Key key, int frames) {
  Input::SetKey(key, true);
  Frames(frames);
  Input::SetKey(key, false);
  Frames(1);
}

GameObject* LevelFixture::At(const std::string& path) const {
  GameObject* found = nullptr;
  for (GameObject* root : engine.Roots())
    root->VisitHierarchy(true, [&](GameObject& go) {
      if (!found && go.Path() == path) found = &go;
    });
  return found;
}

Vec2 LevelFixture::Where(const std::string& path) const {
  GameObject* go = At(path);
  return go ? go->transform().Position().xy() : Vec2{-999, -999};
}

}  // namespace ef::test
