#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "apps/emberfrost/runner.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/assets.hpp"
#include "engine/storage/app_data.hpp"
#include "net/proto/protocol_version.hpp"

namespace {

// Where the assets are when --assets does not say: EMBERFROST_ASSETS, then the
// folder that goes with this program (installed, or in the build tree), then ./assets.
std::string DefaultAssets() {
  if (const char* env = std::getenv("EMBERFROST_ASSETS")) return env;
  if (auto beside = ef::AssetRootBesideProgram(ef::RunningProgram())) return beside->string();
  return "assets";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Ember & Frost: a fire hero and an ice hero cross puzzle levels together."};
  app.set_version_flag("--version",
                       fmt::format("emberfrost {} (protocol {})", EF_VERSION, ef::wire::kProtocolVersion));
  ef::RunOptions options;
  std::string profile = "default", dataDir, assets = DefaultAssets();
  long frames = 0;
  double seconds = 0;
  app.add_flag("--headless", options.headless, "run without window or audio, at 60 fixed frames per second");
  app.add_option("--scene", options.scene, "scene to start in, by name or build index");
  auto* framesOpt = app.add_option("--frames", frames, "stop after this many frames (headless)");
  auto* secondsOpt = app.add_option("--seconds", seconds, "stop after this many seconds (headless)");
  app.add_option("--fps", options.framesPerSecond, "frames per second of a headless run (60 unless given)")
      ->check(CLI::Range(10.f, 1000.f));
  app.add_option("--input", options.inputFile, "input script that drives keys and clicks (headless)");
  app.add_flag("--dump-state", options.dumpState, "print the final state as JSON on stdout");
  app.add_option("--screenshot", options.screenshot, "write a PNG of the last frame");
  app.add_option("--profile", profile, "profile name: two game windows on one machine use two profiles");
  app.add_option("--data-dir", dataDir, "folder for saved settings instead of the profile folder");
  app.add_option("--assets", assets, "asset folder");
  app.add_flag("--check-assets", options.checkAssets, "load every scene and template and report problems");
  app.add_option("--set", options.settingsToSet,
                 "KEY=VALUE: save a setting before the first scene (a whole number is stored as one)");
  app.add_option("--unset", options.settingsToUnset, "KEY: delete a saved setting before the first scene");
  app.add_option("--ad-outcome", options.adOutcome, "test hook: every rewarded video ends so")
      ->check(CLI::IsMember({"finished", "skipped", "failed"}));
  app.add_flag("--allow-loopback-http", options.allowLoopbackHttp,
               "test hook: web requests may use plain http to 127.0.0.1");
  app.add_flag("--verbose", options.verbose, "also print the game's tracing lines");
  app.add_flag("--realtime", options.realtime, "headless frames at the pace of the clock, as a network peer");
  app.add_option("--server", options.server,
                 "HOST:PORT of the room server to play on, instead of the regions");
  framesOpt->excludes(secondsOpt);
  CLI11_PARSE(app, argc, argv);

  if (!ef::IsPlainName(profile)) {
    ef::LogError("--profile must be letters, digits, \"_\" or \"-\", got \"{}\"", profile);
    return 2;
  }
  ef::SetProfile(profile);
  if (!dataDir.empty()) ef::SetDataDirOverride(dataDir);
  ef::SetAssetRoot(assets);
  if (*framesOpt) options.frames = frames;
  if (*secondsOpt) options.seconds = seconds;
  return ef::Run(options);
}
