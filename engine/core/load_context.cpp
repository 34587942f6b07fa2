/*
 * Finds objects by path among the roots of one file being loaded, and collects load errors
 * prefixed with where they arose.
 */
#include "engine/core/load_context.hpp"

#include "engine/core/game_object.hpp"

namespace ef {

GameObject* LoadContext::Resolve(const std::string& path) const {
  std::string_view p = path;
  size_t slash = p.find('/');
  std::string_view rootName = p.substr(0, slash);
  for (GameObject* root : roots) {
    if (root->name != rootName) continue;
    if (slash == std::string_view::npos) return root;
    // Roots may share a name, so a failed Find moves on to the next root.
    if (Transform* t = root->transform().Find(p.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

void LoadContext::Error(const std::string& message) {
  std::string where = file;
  if (!objectPath.empty()) where += ": " + objectPath;
  if (!field.empty()) where += ": " + field;
  errors.push_back(where + ": " + message);
}

}  // namespace ef
