/*
 * Builds the scenes and templates it finds and throws the objects away again, keeping only the
 * errors. Scene names come from the build list plus the files under the scenes folder, template
 * paths from the two template folders. A document that fails to load is noted in the report and
 * skipped, so one bad file does not end the run.
 */
#include "engine/core/validator.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/templates.hpp"
#include "engine/resources/assets.hpp"

namespace ef {
namespace {

void Check(const nlohmann::json& doc, const std::string& file, bool isScene,
           std::vector<std::string>& problems) {
  auto built = BuildObjects(doc, file, nullptr, isScene);
  problems.insert(problems.end(), built.errors.begin(), built.errors.end());
  DiscardUnborn(built.roots);
}

std::vector<std::string> JsonPaths(std::initializer_list<const char*> folders) {
  std::vector<std::string> paths;
  for (const char* folder : folders) {
    auto root = AssetRoot() / folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      // UI/Menu.json under the root becomes "UI/Menu", the form in which scenes and templates are
      // looked up; generic_string keeps forward slashes on Windows too.
      auto rel = std::filesystem::relative(entry.path(), root).replace_extension("");
      paths.push_back(rel.generic_string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

AssetReport ValidateAssets() {
  AssetReport report;
  auto& scenes = Engine::Instance().Scenes();
  std::vector<std::string> names = scenes.Names();
  for (const auto& extra : JsonPaths({"scenes"}))
    if (scenes.IndexOf(extra) < 0) names.push_back(extra);
  for (const auto& name : names) {
    std::string file, error;
    auto doc = scenes.Document(name, file, error);
    if (!doc) {
      // Tells a scene with no data from a broken one by the exact error text, so this string has
      // to match the one Document writes.
      if (error == "no scene \"" + name + "\"")
        report.unbuilt.push_back(name);
      else
        report.problems.push_back(error);
      continue;
    }
    ++report.scenes;
    Check(*doc, file, true, report.problems);
  }
  for (const auto& path : JsonPaths({"templates", "Resources"})) {
    std::string file, error;
    const nlohmann::json* doc = TemplateDocument(path, file, error);
    if (!doc) {
      report.problems.push_back(error);
      continue;
    }
    ++report.templates;
    Check(*doc, file, false, report.problems);
  }
  return report;
}

}  // namespace ef
