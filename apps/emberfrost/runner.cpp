#include "apps/emberfrost/runner.hpp"

#include <cctype>
#include <cmath>
#include <iostream>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/validator.hpp"
#include "engine/input/input_script.hpp"
#include "engine/resources/assets.hpp"
#include "engine/storage/app_data.hpp"
#include "engine/storage/settings_system.hpp"

namespace ef {
namespace {

constexpr float kHeadlessFrame = 1.f / 60.f;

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

InputScriptPlayer* AddInputScript(Engine& engine, const std::string& file, bool& ok) {
  ok = true;
  if (file.empty()) return nullptr;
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
  return engine.AddSystem<InputScriptPlayer>(std::move(script), file);
}

int RunHeadless(Engine& engine, const RunOptions& options, InputScriptPlayer* script) {
  long frames = 1;
  if (options.frames)
    frames = *options.frames;
  else if (options.seconds)
    frames = static_cast<long>(std::ceil(*options.seconds / kHeadlessFrame - 1e-6));
  bool untilScriptEnds = !options.frames && !options.seconds && script;
  for (long i = 0; (untilScriptEnds ? !script->Finished() : i < frames) && !Application::QuitRequested(); ++i)
    engine.Frame(kHeadlessFrame);
  if (!options.screenshot.empty()) LogError("--screenshot needs the renderer, which this build lacks");
  if (options.dumpState) std::cout << engine.DumpState().dump(2) << std::endl;
  return 0;
}

}  // namespace

int Run(const RunOptions& options) {
  Application::isHeadless = options.headless || options.checkAssets;
  Engine engine;
  if (auto err = engine.Scenes().LoadBuildList(); !err.empty()) {
    LogErrorLine(err);
    return 1;
  }
  if (options.checkAssets) return CheckAssets();
  if (!OpenSettings()) return 1;
  engine.AddSystem<SettingsSystem>();
  engine.AddSystem<InputFrameSystem>();
  bool scriptOk = true;
  InputScriptPlayer* script = AddInputScript(engine, options.inputFile, scriptOk);
  if (!scriptOk) return 2;
  std::string scene = SceneName(engine, options.scene);
  if (scene.empty() || !engine.LoadSceneNow(scene)) return 1;
  if (!options.headless) {
    LogError("the game window needs the renderer, which this build lacks; use --headless");
    return 1;
  }
  return RunHeadless(engine, options, script);
}

}  // namespace ef
