#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/math.hpp"

namespace ef {

class GameObject;

// Templates are scene-format files with one root object, found by path under
// assets/templates or assets/Resources ("UI/CanvasWaitToLeave" → UI/CanvasWaitToLeave.json).
bool TemplateExists(const std::string& path);
// The parsed template (cached); nullopt with `error` set when missing or broken.
const nlohmann::json* TemplateDocument(const std::string& path, std::string& file, std::string& error);
// A fresh, awake copy under `parent`; its internal references point into the copy.
GameObject* InstantiateTemplate(const std::string& path, GameObject* parent = nullptr,
                                std::optional<Vec3> position = std::nullopt);
// Forgets parsed templates (tests that write template files use it).
void ClearTemplateCache();

}  // namespace ef
