#pragma once

#include <map>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/resources/assets.hpp"
#include "game/levels/entity_kinds.hpp"
#include "game/levels/level_source.hpp"
#include "game/play/fire_controller.hpp"
#include "game/play/ice_controller.hpp"
#include "tests/support/game_fixture.hpp"

namespace ef::test {

// Plays tiny levels written in the test, on the game's real level base,
// characters and props. Each scene name maps to its level text.
class PlayFixture : public GameFixture {
 protected:
  PlayFixture() {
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
      return BuildLevelScene(it->second, file, name, error);
    });
  }
  ~PlayFixture() override { Input::Reset(); }

  // Input set between frames counts for the next frame, as the platform's feed does.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Frame(frameTime);
      Input::NewFrame();
    }
  }
  // The length of the frames Frames plays (a display's rate).
  float frameTime = 1.f / 60;

  // Rows top first; the camera shows the whole of a small level.
  bool Load(const std::string& rows, const std::string& name = "Fixture") {
    return LoadLevel("camera lowX=0 highX=30\nmap\n" + rows + "end\n", name);
  }
  // A whole level file's text.
  bool LoadLevel(const std::string& text, const std::string& name) {
    levels_[name] = text;
    return engine.LoadSceneNow(name);
  }
  GameObject* FireHero() const { return GameObject::FindWithTag("Player"); }
  GameObject* IceHero() const { return GameObject::FindWithTag("PlayerIce"); }
  FireController* Fire() const { return FireHero()->GetComponent<FireController>(); }
  IceController* Ice() const { return IceHero()->GetComponent<IceController>(); }
  void Place(GameObject* hero, Vec2 at) { hero->transform().SetPosition({at.x, at.y, 0}); }
  void Hold(Key key, int frames) {
    Input::SetKey(key, true);
    Frames(frames);
    Input::SetKey(key, false);
    Frames(1);
  }
  float X(GameObject* go) const { return go->transform().Position().x; }

 private:
  std::map<std::string, std::string> levels_;
};

}  // namespace ef::test
