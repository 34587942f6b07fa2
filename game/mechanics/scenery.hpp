#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/field_traits.hpp"

namespace ef {

// A background whose picture scrolls with its object at a fraction of its motion.
class FollowUV : public Component {
 public:
  float parralax = 2;

  void Update() override;
};

// An endless sideways scroll of one picture width every 10 seconds.
class ScrollUV : public Component {
 public:
  void Update() override;
};

// Spins its object about the vertical axis, `Speed` degrees per second.
class SelfRotate : public Component {
 public:
  float Speed = 5;

  void Update() override;
};

// Turns its object exactly as `Planet` is turned.
class SkyboxRotate : public Component {
 public:
  Ref<GameObject> Planet;

  void Update() override;
};

// Flies its object with the "Horizontal" and "Vertical" input axes, in its own axes.
class SimplySpaceship : public Component {
 public:
  float speed = 5;

  void Update() override;
};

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

// Feeds the facing of `DirTrans` to a direction value of its renderer's shader, so
// lighting or a sheen can follow an object that turns.
class DirectionHandler : public Component {
 public:
  Ref<GameObject> DirTrans;
  std::string PropName;
  bool FilpDir = false;
  bool RuntimeOnly = true;

  void Update() override;
};

// Passes an animation's two events on to actions set in the scene.
class AnimationEvents : public Component {
 public:
  Event<> onAnimation, onAnimationEnd;

  void OnAnimation() { onAnimation.Invoke(); }
  void OnAnimationEnd() { onAnimationEnd.Invoke(); }
};

// Removes its own object when an animation or a button asks it to.
class Delete : public Component {
 public:
  void DestroyNow();
};

}  // namespace ef
