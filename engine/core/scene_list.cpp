/*
 * Keeps the ordered list of scene names and finds a scene's JSON document by name. Document looks
 * for an asset file first and then asks the registered sources in the order they were added. It
 * does not consult the build list, so a scene missing from that list can still be found.
 */
#include "engine/core/scene_list.hpp"

#include <algorithm>

#include "engine/resources/assets.hpp"

namespace ef {

std::string SceneList::LoadBuildList() {
  auto file = AssetRoot() / "config" / "build.json";
  auto text = ReadFile(file);
  if (!text) return file.string() + ": cannot be read";
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.contains("scenes") || !doc["scenes"].is_array())
    return file.string() + ": expected {\"scenes\": [names...]}";
  // Cleared only once the document has the right shape, so a failure before this point keeps the
  // old names.
  names_.clear();
  for (const auto& n : doc["scenes"]) {
    if (!n.is_string()) return file.string() + ": scene names must be strings";
    names_.push_back(n.get<std::string>());
  }
  return "";
}

int SceneList::IndexOf(const std::string& name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

std::string SceneList::NameAt(int index) const {
  if (index < 0 || index >= Count()) return {};
  return names_[index];
}

std::optional<nlohmann::json> SceneList::Document(const std::string& name, std::string& file,
                                                  std::string& error) const {
  error.clear();
  if (auto path = FindAsset(name, {"scenes"}, {".json"})) {
    file = path->string();
    auto text = ReadFile(*path);
    if (!text) {
      error = file + ": cannot be read";
      return std::nullopt;
    }
    try {
      return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {  // overflowing numbers are out_of_range
      error = file + ": " + e.what();
      return std::nullopt;
    }
  }
  for (const auto& source : sources_) {
    auto doc = source(name, file, error);
    // No document and no error means the source does not know the name, so the next one is asked;
    // an error ends the search.
    if (doc || !error.empty()) return doc;
  }
  error = "no scene \"" + name + "\"";
  return std::nullopt;
}

}  // namespace ef
