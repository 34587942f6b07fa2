#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ef {

class GameObject;

// What a file being loaded knows: its name, its root objects (references are
// paths from these roots), and the references still to resolve once every object
// of the file exists.
struct LoadContext {
  std::string file;
  std::vector<GameObject*> roots;
  std::string objectPath;
  std::string field;
  std::vector<std::function<void()>> deferred;
  std::vector<std::string> errors;

  // "Root/Child" within the file; null when there is no such object.
  GameObject* Resolve(const std::string& path) const;
  // Records "file: object: field: message".
  void Error(const std::string& message);
};

}  // namespace ef
