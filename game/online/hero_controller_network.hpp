#pragma once

#include <string>

#include "game/play/fire_controller.hpp"
#include "game/play/ice_controller.hpp"

namespace ef {

class TextMesh;
namespace net {
class NetworkIdentity;
}

// An online hero: one per device, made by the match manager. Input, walking, death
// and revive run only on the device that plays it; contacts run on both devices,
// and the other device's copy moves by the movement synchronisers of its template.
template <typename Local>
class HeroNetwork : public Local {
 public:
  Ref<TextMesh> textNickName;
  Ref<GameObject> buttonSwap;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  // The owner turns its hero on both devices through the call "flip".
  void flip() override;
  // The handler of "flip": only the hero's own device may turn it.
  void TurnFromCall();
  // Back at this element's spawn, alive.
  void hoisinh() override;
  void pDie() override;
  void pVic() override;
  // True holds the hero still (its partner is dead), false lets it go.
  void CanMove(bool value);
  void ShowNickname(std::string nickname);
  // This device plays the hero.
  bool Mine() const;

 protected:
  void Jump() override;

 private:
  net::NetworkIdentity* Identity() const;
  Vec3 Spawn() const;
};

class FireControllerNetwork : public HeroNetwork<FireController> {};
class IceControllerNetwork : public HeroNetwork<IceController> {};

}  // namespace ef
