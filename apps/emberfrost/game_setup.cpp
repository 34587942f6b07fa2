#include "apps/emberfrost/game_setup.hpp"

#include <charconv>
#include <cstdlib>

#include "engine/animation/register_animation.hpp"
#include "engine/audio/register_audio.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/register_input.hpp"
#include "engine/physics/register_physics.hpp"
#include "engine/platform/register_platform.hpp"
#include "engine/render/register_render.hpp"
#include "engine/ui/register_ui.hpp"
#include "engine/web/web_system.hpp"
#include "game/ads/outside_config.hpp"
#include "game/ads/register_ads.hpp"
#include "game/ads/simulated_ad_host.hpp"
#include "game/levels/level_source.hpp"
#include "game/localization/register_localization.hpp"
#include "game/mechanics/register_mechanics.hpp"
#include "game/menu/game_report.hpp"
#include "game/menu/register_menu.hpp"
#include "game/online/register_online.hpp"
#include "game/online/set_region.hpp"
#include "game/play/register_play.hpp"
#include "game/play/solution_steps.hpp"
#include "game/state/is_multiplayer.hpp"
#include "game/state/register_state.hpp"
#include "game/wardrobe/register_wardrobe.hpp"
#include "net/client/net_system.hpp"
#include "net/client/online_mode.hpp"
#include "net/client/register_client.hpp"
#include "net/local/local_server.hpp"

namespace ef {

void RegisterGame(TypeRegistry& registry) {
  RegisterInput(registry);
  RegisterPlatform(registry);
  RegisterPhysics(registry);
  RegisterRender(registry);
  RegisterAnimation(registry);
  RegisterUi(registry);
  RegisterAudio(registry);
  RegisterAds(registry);
  RegisterState(registry);
  RegisterLocalization(registry);
  RegisterMechanics(registry);
  RegisterPlay(registry);
  RegisterMenu(registry);
  RegisterOnline(registry);
  RegisterWardrobe(registry);
  net::RegisterNetClient(registry);
}

void InstallGame(Engine& engine) {
  AddLevelSource(engine.Scenes());
  RegisterSolutionSteps();
  engine.AddSystem<GameStateReport>();
  net::OnlineMode::SetQuery([]() -> bool { return IsMultiplayer::Status; });
  // Headless runs keep the recording host, whose videos are watched at once, so
  // solutions and tests repeat exactly.
  if (!Application::isHeadless) AdBridge::SetHost(std::make_unique<SimulatedAdHost>());
}

std::string InstallNetwork(Engine& engine, const std::string& server) {
  net::ClientSettings settings;
  // A server that stops answering is given up within seconds, so the player is back
  // on the connect panel well inside ten.
  settings.peerTimeoutMs = 6000;
  if (server.empty()) {
    settings.localServer = std::make_shared<net::LocalServer>();
  } else {
    const size_t colon = server.rfind(':');
    int port = 0;
    if (colon != std::string::npos && colon > 0) {
      const std::string digits = server.substr(colon + 1);
      auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
      if (err != std::errc() || end != digits.data() + digits.size()) port = 0;
    }
    if (port < 1 || port > 65535)
      return "--server " + server + ": expected HOST:PORT with a port from 1 to 65535";
    settings.regions = {net::Region{kCommandLineRegion, server.substr(0, colon), static_cast<uint16_t>(port)},
                        net::Region{net::kLocalRegion, "127.0.0.1", net::kLocalPort}};
    settings.embedLocalServer = false;
  }
  engine.AddSystem<net::NetSystem>(std::move(settings));
  if (!server.empty()) {
    ServerSettings::fixedRegion = std::string(kCommandLineRegion);
    ServerSettings::fixedByCommandLine = true;
  }
  return "";
}

void InstallOutside(Engine& engine, const std::string& adOutcome, bool allowLoopbackHttp) {
  // Runs nobody watches (headless, or a window on SDL's dummy or offscreen driver) are
  // tests and scripts: they reach no web but a test's own server on 127.0.0.1, and
  // neither does a run with EMBERFROST_OFFLINE set.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  bool unseen = driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen");
  bool offline = Application::isHeadless || unseen || std::getenv("EMBERFROST_OFFLINE");
  if (!offline || allowLoopbackHttp) {
    UrlPolicy policy = Outside().policy;
    if (offline) policy.hosts.clear();
    policy.allowLoopbackHttp = allowLoopbackHttp;
    engine.AddSystem<WebSystem>(std::move(policy), Application::isHeadless);
  }
  // A forced outcome plays the simulated video headless too, as the player would see it.
  if (auto forced = SimulatedAdHost::ParseOutcome(adOutcome))
    AdBridge::SetHost(std::make_unique<SimulatedAdHost>(forced));
}

}  // namespace ef
