#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ef {

// The build list (scene index ↔ name) and where each scene's data comes from:
// assets/scenes/<name>.json, or a registered source (the game expands its level
// files into scenes this way).
class SceneList {
 public:
  // Returns the scene document when the source knows the name; sets error when it
  // knows the name but the data is broken.
  using Source = std::function<std::optional<nlohmann::json>(const std::string& name, std::string& file,
                                                             std::string& error)>;

  void SetBuildList(std::vector<std::string> names) { names_ = std::move(names); }
  // assets/config/build.json: {"scenes": ["splash", "lv0", ...]}. Returns "" or the error.
  std::string LoadBuildList();
  const std::vector<std::string>& Names() const { return names_; }
  int IndexOf(const std::string& name) const;
  std::string NameAt(int index) const;
  int Count() const { return static_cast<int>(names_.size()); }

  void AddSource(Source source) { sources_.push_back(std::move(source)); }
  std::optional<nlohmann::json> Document(const std::string& name, std::string& file,
                                         std::string& error) const;

 private:
  std::vector<std::string> names_;
  std::vector<Source> sources_;
};

}  // namespace ef
