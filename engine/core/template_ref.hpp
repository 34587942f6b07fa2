#pragma once

#include <string>

#include "engine/core/math.hpp"

namespace ef {

class GameObject;

// A template by path ("UI/CanvasWaitToLeave"), found under assets/templates or
// assets/Resources as a .json file.
struct TemplateRef {
  std::string path;

  bool empty() const { return path.empty(); }
  // A fresh copy; references inside it point into the copy. Null (logged) on failure.
  GameObject* Instantiate(GameObject* parent = nullptr) const;
  GameObject* Instantiate(Vec3 position, GameObject* parent = nullptr) const;
};

}  // namespace ef
