/*
 * Turns a template path into live objects. A path is looked up in a cache of parsed documents
 * first and on disk only when that misses; InstantiateTemplate then builds new objects from the
 * document and hands them to Birth. Both TemplateRef overloads end in that function, so logging
 * and the null result on failure are the same for them.
 */
#include "engine/core/templates.hpp"

#include <map>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/template_ref.hpp"
#include "engine/resources/assets.hpp"

namespace ef {
namespace {

struct CachedTemplate {
  std::string file;
  nlohmann::json doc;
};

std::map<std::string, CachedTemplate>& Cache() {
  static std::map<std::string, CachedTemplate> cache;
  return cache;
}

std::optional<std::filesystem::path> FindTemplate(const std::string& path) {
  return FindAsset(path, {"templates", "Resources"}, {".json"});
}

}  // namespace

bool TemplateExists(const std::string& path) { return Cache().count(path) || FindTemplate(path).has_value(); }

// The pointer leads into the cache. std::map keeps its entries in place as others are added, so it
// holds until ClearTemplateCache. Failures are not stored, so the next call tries the file again.
const nlohmann::json* TemplateDocument(const std::string& path, std::string& file, std::string& error) {
  if (auto it = Cache().find(path); it != Cache().end()) {
    file = it->second.file;
    return &it->second.doc;
  }
  auto found = FindTemplate(path);
  if (!found) {
    error = "no template \"" + path + "\"";
    return nullptr;
  }
  file = found->string();
  auto text = ReadFile(*found);
  if (!text) {
    error = file + ": cannot be read";
    return nullptr;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {  // overflowing numbers are out_of_range
    error = file + ": " + e.what();
    return nullptr;
  }
  auto& entry = Cache()[path];
  entry = {file, std::move(doc)};
  return &entry.doc;
}

GameObject* InstantiateTemplate(const std::string& path, GameObject* parent, std::optional<Vec3> position) {
  std::string file, error;
  const nlohmann::json* doc = TemplateDocument(path, file, error);
  if (!doc) {
    LogError("template {} not instantiated: {}", path, error);
    return nullptr;
  }
  auto built = BuildObjects(*doc, file, parent);
  for (const auto& e : built.errors) LogErrorLine(e);
  if (built.roots.empty()) {
    LogError("template {} has no objects", path);
    return nullptr;
  }
  // The position is a world one, also under a parent, and is set before Birth so that code run
  // there already finds the object in place.
  if (position) built.roots.front()->transform().SetPosition(*position);
  Birth(built.roots);
  return built.roots.front();
}

void ClearTemplateCache() { Cache().clear(); }

GameObject* TemplateRef::Instantiate(GameObject* parent) const { return InstantiateTemplate(path, parent); }

GameObject* TemplateRef::Instantiate(Vec3 position, GameObject* parent) const {
  return InstantiateTemplate(path, parent, position);
}

}  // namespace ef
