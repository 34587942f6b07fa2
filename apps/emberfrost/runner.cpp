#include "apps/emberfrost/runner.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "apps/emberfrost/game_setup.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/core/validator.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/scene_conditions.hpp"
#include "engine/input/sdl_input_feed.hpp"
#include "engine/render/render_system.hpp"
#include "engine/resources/assets.hpp"
#include "engine/storage/app_data.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/storage/settings_system.hpp"
#include "engine/ui/ui_system.hpp"

namespace ef {
namespace {

constexpr float kHeadlessFrame = 1.f / 60.f;
// Longer frames (a stall, a dragged window) count as this much, so physics never leaps.
constexpr float kLongestFrame = 0.1f;

std::string SceneName(const Engine& engine, const std::string& requested) {
  auto& scenes = const_cast<Engine&>(engine).Scenes();
  if (requested.empty()) return scenes.NameAt(0);
  bool digits = std::all_of(requested.begin(), requested.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  if (digits && requested.size() < 6) {
    std::string name = scenes.NameAt(std::stoi(requested));
    if (name.empty()) LogError("no scene at build index {}", requested);
    return name;
  }
  return requested;
}

int CheckAssets() {
  auto report = ValidateAssets();
  for (const auto& p : report.problems) LogErrorLine(p);
  if (!report.unbuilt.empty())
    Log("asset check: {} scene(s) of the build list have no data yet, first \"{}\"", report.unbuilt.size(),
        report.unbuilt.front());
  Log("asset check: {} scene(s), {} template(s), {} problem(s)", report.scenes, report.templates,
      report.problems.size());
  return report.problems.empty() ? 0 : 1;
}

bool OpenSettings() {
  auto dir = AppDataDir();
  if (dir.empty()) return false;
  if (auto err = Settings::Store().Open(dir / "settings.db"); !err.empty()) {
    LogError("settings store not opened: {}", err);
    return false;
  }
  return true;
}

// The test hooks --set and --unset, written and saved before anything reads them.
bool ApplySettings(const RunOptions& options) {
  for (const auto& key : options.settingsToUnset) Settings::DeleteKey(key);
  for (const auto& entry : options.settingsToSet) {
    auto eq = entry.find('=');
    if (eq == std::string::npos || eq == 0) {
      LogError("--set {}: expected KEY=VALUE", entry);
      return false;
    }
    std::string key = entry.substr(0, eq), value = entry.substr(eq + 1);
    int number = 0;
    auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (!value.empty() && err == std::errc() && end == value.data() + value.size())
      Settings::SetInt(key, number);
    else
      Settings::SetString(key, value);
  }
  Settings::Save();
  return true;
}

InputScriptPlayer* AddInputScript(Engine& engine, const std::string& file, float framesPerSecond, bool& ok) {
  ok = true;
  if (file.empty()) return nullptr;
  RegisterSceneConditions();
  auto text = ReadFile(file);
  if (!text) {
    LogError("{}: cannot be read", file);
    ok = false;
    return nullptr;
  }
  InputScript script;
  std::string error;
  if (!ParseInputScript(*text, file, script, error)) {
    LogErrorLine(error);
    ok = false;
    return nullptr;
  }
  return engine.AddSystem<InputScriptPlayer>(std::move(script), file, framesPerSecond);
}

// A player can add gamepads SDL does not know by putting a file in SDL's game
// controller database format in the data folder.
void AddControllerMappings() {
  auto file = AppDataDir() / "gamecontrollerdb.txt";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::string error;
  int added = SdlInputFeed::AddMappingsFile(file, error);
  if (added < 0)
    LogErrorLine(error);
  else
    Log("{} gamepad mapping(s) added from {}", added, file.string());
}

int SaveScreenshot(RenderSystem* renderer, const std::string& file) {
  if (file.empty()) return 0;
  if (auto err = renderer->Screenshot(file); !err.empty()) {
    LogErrorLine(err);
    return 1;
  }
  Log("screenshot written to {}", file);
  return 0;
}

long HeadlessFrames(const RunOptions& options) {
  if (options.frames) return *options.frames;
  if (options.seconds) return static_cast<long>(std::ceil(*options.seconds * options.framesPerSecond - 1e-6));
  return 1;
}

int RunHeadless(Engine& engine, const RunOptions& options, InputScriptPlayer* script,
                RenderSystem* renderer) {
  long frames = HeadlessFrames(options);
  bool untilScriptEnds = !options.frames && !options.seconds && script;
  bool shoot = !options.screenshot.empty();
  // Only the last frame is looked at; when the script decides where that is, draw them all.
  renderer->SetDrawing(shoot && untilScriptEnds);
  using Clock = std::chrono::steady_clock;
  const auto frameTime = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / options.framesPerSecond));
  auto next = Clock::now();
  for (long i = 0; (untilScriptEnds ? !script->Finished() : i < frames) && !Application::QuitRequested();
       ++i) {
    if (shoot && i == frames - 1) renderer->SetDrawing(true);
    engine.Frame(1.f / options.framesPerSecond);
    // Never ahead of the clock; a frame that ran late is not made up for with haste.
    if (options.realtime) {
      next = std::max(next + frameTime, Clock::now());
      std::this_thread::sleep_until(next);
    }
  }
  int status = SaveScreenshot(renderer, options.screenshot);
  if (options.dumpState) std::cout << engine.DumpState().dump(2) << std::endl;
  return status;
}

// Real frame times; the window's vsync paces the loop, and a short sleep stands in
// where the driver has no vsync.
int RunWindowed(Engine& engine, const RunOptions& options, RenderSystem* renderer) {
  const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  float frameTime = kHeadlessFrame;
  double elapsed = 0;
  for (long frame = 0; !Application::QuitRequested(); ++frame) {
    if (options.frames && frame >= *options.frames) break;
    if (options.seconds && elapsed >= *options.seconds) break;
    engine.Frame(frameTime);
    Uint64 now = SDL_GetPerformanceCounter();
    float spent = static_cast<float>(now - last) / ticksPerSecond;
    if (spent < kHeadlessFrame / 4) {
      SDL_Delay(static_cast<Uint32>((kHeadlessFrame - spent) * 1000));
      now = SDL_GetPerformanceCounter();
      spent = static_cast<float>(now - last) / ticksPerSecond;
    }
    last = now;
    frameTime = std::min(spent, kLongestFrame);
    elapsed += spent;
  }
  return SaveScreenshot(renderer, options.screenshot);
}

}  // namespace

int Run(const RunOptions& options) {
  Application::isHeadless = options.headless || options.checkAssets;
  SetVerboseLogging(options.verbose);
  try {
    RegisterGame(TypeRegistry::Get());
  } catch (const DuplicateRegistration& e) {
    LogError("{}", e.what());
    return 1;
  }
  Engine engine;
  if (auto err = engine.Scenes().LoadBuildList(); !err.empty()) {
    LogErrorLine(err);
    return 1;
  }
  InstallGame(engine);
  if (options.checkAssets) return CheckAssets();
  if (!OpenSettings()) return 1;
  if (!ApplySettings(options)) return 2;
  engine.AddSystem<SettingsSystem>();
  engine.AddSystem<InputFrameSystem>();
  // Headless runs take input from their script only, so they repeat exactly.
  if (!options.headless) {
    engine.AddSystem<SdlInputFeed>();
    AddControllerMappings();
  }
  std::string error;
  RenderSystem* renderer = InstallRenderer(engine, options.headless, error);
  if (!renderer) {
    LogErrorLine(error);
    return 1;
  }
  InstallUi(engine);
  InstallOutside(engine, options.adOutcome, options.allowLoopbackHttp);
  InstallAudio(engine, options.headless);
  if (auto err = InstallNetwork(engine, options.server); !err.empty()) {
    LogErrorLine(err);
    return 2;
  }
  bool scriptOk = true;
  InputScriptPlayer* script = AddInputScript(engine, options.inputFile, options.framesPerSecond, scriptOk);
  if (!scriptOk) return 2;
  std::string scene = SceneName(engine, options.scene);
  if (scene.empty() || !engine.LoadSceneNow(scene)) return 1;
  return options.headless ? RunHeadless(engine, options, script, renderer)
                          : RunWindowed(engine, options, renderer);
}

}  // namespace ef
