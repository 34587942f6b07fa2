#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/wardrobe/wardrobe_store.hpp"

namespace ef {

class Animator;
class GameObject;
class SpriteRenderer;

// The pictures of one item: standing and running.
struct customization {
  std::string customName, spriteFrontView, spriteSideView;
};

// Draws the worn hat, glasses and shoes on its hero (its parent), the front view while
// standing and the side view while running. The worn names are read once per level.
class CustomCharacter : public Component {
 public:
  Ref<Animator> animatorBody;
  Ref<GameObject> runFoot, walkFoot;
  std::vector<Ref<SpriteRenderer>> runFootSpriteRenderers, walkFootSpriteRenderer;
  std::string hat, glasses, shoes;
  Ref<SpriteRenderer> rendererHat, rendererGlasses;
  std::vector<customization> customizations;

  // Where the online match sends this device's worn items to the other device; unset
  // in local play.
  static inline std::function<void(CustomCharacter&, const WornItems&)> shareWornItems;

  void Start() override;
  void Update() override;
  void Setup();
  void ParentCustomChar() { Setup(); }
  void Check();
  // The other device's items for its hero: names outside the catalogue draw nothing.
  void PunCheck(const std::string& glasses, const std::string& hat, const std::string& shoes);
  SpriteRenderer* GetCustomObjetByName(const std::string& customName);

 private:
  bool Running() const;
  void RunAnimation();
  void Hat();
  void Glasses();
  void Shoes();
  const customization* Pictures(const std::string& name) const;
};

}  // namespace ef
