#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_traits.hpp"

namespace ef {

// A named four-number value that a renderer's shader reads ("_Direction").
struct ShaderVector {
  std::string name;
  float x = 0, y = 0, z = 0, w = 0;
};

// The material of the renderer on the same object: the vector values its shader
// reads. Each object holds its own copy, so changing one leaves the others alone.
class ShaderProperties : public Component {
 public:
  std::vector<ShaderVector> vectors;

  // The value of that name; null when the material has none.
  ShaderVector* FindVector(const std::string& name);
};

// Scene data: {"name": "_Direction", "value": [x, y, z, w]}.
template <>
struct FieldTraits<ShaderVector> : FieldTraitsBase<ShaderVector> {
  static const char* Kind() { return "shader vector"; }
  static std::string Load(const nlohmann::json& j, ShaderVector& v, LoadContext&);
  static nlohmann::json Dump(const ShaderVector& v) {
    return {{"name", v.name}, {"value", {v.x, v.y, v.z, v.w}}};
  }
};

}  // namespace ef
