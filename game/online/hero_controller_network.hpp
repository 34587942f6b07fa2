#pragma once

#include <string>

#include "game/play/fire_controller.hpp"
#include "game/play/ice_controller.hpp"

namespace ef {

class CustomCharacter;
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
  // On the other device: its own device said this hero is dead.
  bool shownDead = false;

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
  // The other device's copy shows the death its own device reported, and the revive:
  // the death animation ends on the hero hidden, as on the device that plays it.
  void ShowDeath(bool dead);
  void ShowNickname(std::string nickname);
  // The wardrobe, told by the hero's own device: "ParentCustomChar" sets the hero's
  // dressing up on every device, and "PunCheck" brings the items it wears to the other.
  void ParentCustomChar();
  void PunCheck(std::string glasses, std::string hat, std::string shoes);
  // This device plays the hero.
  bool Mine() const;

 protected:
  void Jump() override;

 private:
  net::NetworkIdentity* Identity() const;
  Vec3 Spawn() const;
  // The hero's dressing, made on first use: a buffered call may come before Start.
  CustomCharacter* Dressing();
  // A call to this hero that its own device did not send is dropped.
  bool FromOtherDevice(const char* call) const;
};

class FireControllerNetwork : public HeroNetwork<FireController> {};
class IceControllerNetwork : public HeroNetwork<IceController> {};

}  // namespace ef
