#pragma once

#include <string>

#include "engine/core/application.hpp"
#include "engine/core/templates.hpp"
#include "engine/platform/open_url.hpp"
#include "engine/render/render_system.hpp"
#include "engine/resources/assets.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/web/web_system.hpp"
#include "game/ads/outside_config.hpp"
#include "tests/support/game_fixture.hpp"
#include "tests/support/loopback_assets.hpp"
#include "tests/support/loopback_http_server.hpp"

namespace ef::test {

// A headless engine with an offscreen screen, the UI and a web client that may reach
// the test's own server, with web.json pointing the logo and the more-apps list at it.
class AdsFixture : public GameFixture {
 protected:
  // Kept as a constant because the tests build pictures just over and under it; the configuration
  // below uses the same value.
  static constexpr size_t kPictureBytes = 4096;

  // The initializer of assets_ uses both dir_ and server. Members are built in the order they are
  // declared, so those two must stay declared before assets_.
  AdsFixture()
      : assets_(dir_.path(), {{"hosts", {"emberfrost.org"}},
                              {"timeoutMs", 3000},
                              {"maxBytes", 4096},
                              {"maxPictureBytes", kPictureBytes},
                              {"logo", server.Url("/logo.png")},
                              {"moreApps", server.Url("/more-apps.json")},
                              {"storePage", "https://emberfrost.org/apps/"}}) {
    // Has to be read before the root is switched, or the destructor would have nothing to go back
    // to. The reload and the cache clearing follow the switch, so that they work with the new
    // root.
    previousRoot_ = AssetRoot();
    SetAssetRoot(assets_.root());
    ReloadOutside();
    ClearTemplateCache();
    ClearOpenedUrls();
    Application::isHeadless = true;
    std::string error;
    renderer = InstallRenderer(engine, true, error);
    EXPECT_TRUE(renderer) << error;
    InstallUi(engine);
    engine.AddSystem<WebSystem>(UrlPolicy{{}, true}, true);
  }
  // The asset root, the headless flag and the quit request are global and outlive the fixture, so
  // they are put back for whatever test runs next in this process.
  ~AdsFixture() override {
    Application::isHeadless = false;
    Application::ResetQuit();
    SetAssetRoot(previousRoot_);
    ReloadOutside();
    ClearTemplateCache();
  }

  // Goes through renderer, so it needs the InstallRenderer call in the constructor to have
  // succeeded.
  TextureCache& Textures() { return renderer->graphics().Textures(); }

  LoopbackHttpServer server;
  RenderSystem* renderer = nullptr;

 private:
  struct TempDir {
    TempDir() : dir(std::filesystem::temp_directory_path() / ("ef-ads-" + std::to_string(::getpid()))) {
      // The process id keeps test processes running side by side apart, but tests within one
      // process share the path, so leftovers are cleared first.
      std::filesystem::remove_all(dir);
      std::filesystem::create_directories(dir);
    }
    ~TempDir() { std::filesystem::remove_all(dir); }
    const std::filesystem::path& path() const { return dir; }
    std::filesystem::path dir;
  };
  TempDir dir_;
  LoopbackAssets assets_;
  std::filesystem::path previousRoot_;
};

}  // namespace ef::test
