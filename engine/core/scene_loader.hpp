#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ef {

class GameObject;

struct BuildResult {
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;  // "file: object path: field: message"
};

// Builds the objects of a scene or template document ({"objects": [...]}) under
// `parent`. Objects are not yet awake: call Birth once the caller is ready.
// A bad field is reported and skipped; the rest of the file still loads.
// Required references are checked for whole scenes: a template's may be set by the
// scene that uses it ("set" on the instance), or looked up by code at run time.
BuildResult BuildObjects(const nlohmann::json& doc, const std::string& file, GameObject* parent,
                         bool checkRequired = false);

// Wakes the built objects (Awake and OnEnable, in file order).
void Birth(const std::vector<GameObject*>& roots);

// Discards built objects that were never born (the validator's way out).
void DiscardUnborn(const std::vector<GameObject*>& roots);

}  // namespace ef
