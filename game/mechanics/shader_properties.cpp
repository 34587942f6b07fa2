/*
 * Looks up shader values by name and reads them from scene JSON, returning any problem as text.
 */
#include "game/mechanics/shader_properties.hpp"

#include "engine/core/registration.hpp"

namespace ef {

// The pointer aims into `vectors`, so adding or removing entries can leave it dangling. Of
// duplicate names the first wins.
ShaderVector* ShaderProperties::FindVector(const std::string& name) {
  for (auto& v : vectors)
    if (v.name == name) return &v;
  return nullptr;
}

std::string FieldTraits<ShaderVector>::Load(const nlohmann::json& j, ShaderVector& v, LoadContext&) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
    return "expected {\"name\": ..., \"value\": [x, y, z, w]}";
  v.name = j["name"].get<std::string>();
  // A missing value counts as four zeros. The const reference keeps the returned temporary alive
  // until the function ends.
  const auto& value = j.value("value", nlohmann::json::array({0, 0, 0, 0}));
  if (!value.is_array() || value.size() != 4) return "\"value\" must be four numbers";
  // All four are checked before the first is stored, so a bad entry changes none of the numbers.
  for (const auto& n : value)
    if (!n.is_number()) return "\"value\" must be four numbers";
  v.x = value[0].get<float>();
  v.y = value[1].get<float>();
  v.z = value[2].get<float>();
  v.w = value[3].get<float>();
  return "";
}

EF_COMPONENT(ShaderProperties) { t.Field("vectors", &ShaderProperties::vectors); }

}  // namespace ef
