/*
 * Lets a fire or ice hero be played on one device and shown on the other. HeroNetwork wraps the
 * offline controller: input, physics and triggers reach it only on the device that owns the hero,
 * while turning, nickname and clothes travel as calls that run on the receiving devices. Those
 * handlers refuse a call that did not come from the hero's owner. Start finds the parts, then the
 * owner's device announces its name and has the dressing set up, which leads to the worn items
 * being sent.
 */
#include "game/online/hero_controller_network.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/online/network_player_manager.hpp"
#include "game/online/room_protocol.hpp"
#include "game/play/camera_controll_network.hpp"
#include "game/play/touch_button.hpp"
#include "game/state/is_multiplayer.hpp"
#include "game/wardrobe/custom_character.hpp"
#include "net/client/net_system.hpp"
#include "net/client/network_identity.hpp"

namespace ef {
namespace {

// The online hold lets go at the gravity every hero template is made with.
constexpr float kHeroGravity = 1.5f;

// Null when either the object or the component is absent, so a level may lack a sound or button
// without stopping Start.
template <typename T>
T* FoundAt(const char* path) {
  GameObject* go = GameObject::FindByPath(path, true);
  return go ? go->GetComponent<T>() : nullptr;
}

bool IsFire(const HeroController& hero) { return std::string(hero.Rules().tag) == "Player"; }

// The device that plays a hero tells the other one what it wears, buffered, so a
// partner who comes later sees it too.
void SendWornItems(CustomCharacter& dressing, const WornItems& worn) {
  // The dressing must sit directly under the hero, because the identity is looked for on its
  // parent. On a device that does not own the hero nothing is sent.
  GameObject* hero = dressing.gameObject()->Parent();
  auto* identity = hero ? hero->GetComponent<net::NetworkIdentity>() : nullptr;
  if (identity && identity->IsMine())
    net::Send(*identity, calls::PunCheck, worn.glasses, worn.hat, worn.shoes);
}

}  // namespace

template <typename Local>
net::NetworkIdentity* HeroNetwork<Local>::Identity() const {
  return this->gameObject()->template GetComponent<net::NetworkIdentity>();
}

// A hero without an identity counts as not ours, so it takes no input and loses no lives here.
template <typename Local>
bool HeroNetwork<Local>::Mine() const {
  net::NetworkIdentity* identity = Identity();
  return identity && identity->IsMine();
}

template <typename Local>
Vec3 HeroNetwork<Local>::Spawn() const {
  return IsFire(*this) ? IsMultiplayer::_firePos.Value() : IsMultiplayer::_icePos.Value();
}

// True means the call must be dropped. A hero with no identity gives false, so its calls go ahead.
template <typename Local>
bool HeroNetwork<Local>::FromOtherDevice(const char* call) const {
  net::NetworkIdentity* identity = Identity();
  if (!identity || identity->FromOwner()) return false;
  LogError("online: \"{}\" to {} dropped: only the device that plays it says that", call,
           this->gameObject()->Path());
  return true;
}

// Looks for the dressing, has the base controller's CustomCharacter() run if there is none, then
// looks once more. It can still be null, and callers test for that.
template <typename Local>
ef::CustomCharacter* HeroNetwork<Local>::Dressing() {
  if (auto* dressing = this->gameObject()->template GetComponentInChildren<ef::CustomCharacter>(true))
    return dressing;
  this->CustomCharacter();
  return this->gameObject()->template GetComponentInChildren<ef::CustomCharacter>(true);
}

template <typename Local>
void HeroNetwork<Local>::OnEnable() {
  if (Mine() && cameraControllNetwork::instance) cameraControllNetwork::instance->player = this->gameObject();
}

template <typename Local>
void HeroNetwork<Local>::Start() {
  this->faceRight = true;
  this->anim = this->gameObject()->template GetComponent<Animator>();
  this->rb = this->gameObject()->template GetComponent<Rigidbody2D>();
  this->col = this->gameObject()->template GetComponent<Collider2D>();
  this->hs = this->transform().Position();
  this->audioJump = FoundAt<AudioSource>("audio/jump");
  this->audioDie = FoundAt<AudioSource>("audio/GO");
  Dressing();
  // Set before ParentCustomChar is sent below, since handling that call makes the owner's device
  // check and share its clothes.
  ef::CustomCharacter::shareWornItems = SendWornItems;
  if (Mine()) {
    this->btnA = FoundAt<touchButton>("CanvasController/ButtonA");
    this->btnD = FoundAt<touchButton>("CanvasController/ButtonD");
    this->btnW = FoundAt<touchButton>("CanvasController/ButtonW");
    *this->Flags().canMove = true;
    *this->Flags().canJump = true;
    if (auto* net = net::NetSystem::Find(); net && Identity()) {
      net::Send(*Identity(), calls::ShowNickname, net->Client().Nickname());
      net::Send(*Identity(), calls::ParentCustomChar);
    }
    // Run again because OnEnable does nothing if ownership or the camera was not there yet when
    // the hero was first enabled.
    OnEnable();
  }
  // Hidden for our own hero and the partner's alike; a button already set by the template is kept.
  if (!buttonSwap) buttonSwap = GameObject::FindByPath("CanvasController/ButtonSwap", true);
  if (buttonSwap) buttonSwap->SetActive(false);
}

// The partner's hero skips the base update, which would otherwise steer it from this device as
// well.
template <typename Local>
void HeroNetwork<Local>::Update() {
  if (Mine()) Local::Update();
}

template <typename Local>
void HeroNetwork<Local>::FixedUpdate() {
  if (Mine()) Local::FixedUpdate();
}

template <typename Local>
void HeroNetwork<Local>::OnTriggerEnter2D(Collider2D& other) {
  if (Mine()) Local::OnTriggerEnter2D(other);
}

template <typename Local>
void HeroNetwork<Local>::Jump() {
  cameraControllNetwork::dragging = false;
  Local::Jump();
}

// Sends the turn instead of making it. The turn itself happens in TurnFromCall, when the call
// arrives.
template <typename Local>
void HeroNetwork<Local>::flip() {
  if (net::NetworkIdentity* identity = Identity()) net::Send(*identity, calls::flip);
}

template <typename Local>
void HeroNetwork<Local>::TurnFromCall() {
  if (net::NetworkIdentity* identity = Identity(); identity && !identity->FromOwner()) return;
  Local::flip();
}

// The respawn point is set before the base version runs, replacing the position Start recorded,
// and the hero is first released from whatever object it was parented to.
template <typename Local>
void HeroNetwork<Local>::hoisinh() {
  if (!Mine()) return;
  this->hs = Spawn();
  this->transform().SetParent(nullptr, true);
  Local::hoisinh();
}

// The end of the death animation: a life is gone; with none left the match is over.
template <typename Local>
void HeroNetwork<Local>::pDie() {
  if (!Mine()) return;
  // Counted before the test: with 2 lives left it becomes 1 and DieNetwork follows, with 1 it
  // becomes 0 and GameOver follows. The life is lost even when there is no manager.
  IsMultiplayer::life = IsMultiplayer::life - 1;
  NetworkPlayerManager* manager = NetworkPlayerManager::instance;
  if (!manager) return;
  if (IsMultiplayer::life <= 0)
    manager->GameOver();
  else
    manager->DieNetwork();
}

template <typename Local>
void HeroNetwork<Local>::pVic() {
  if (Mine() && this->anim) this->anim->SetBool("isVic", false);
}

// True holds the hero: speed zeroed, body kinematic, no gravity, and both flags off. False gives
// back gravity 1.5 and turns moving and jumping on.
template <typename Local>
void HeroNetwork<Local>::CanMove(bool value) {
  // Flags() hands out pointers, so writing through this local copy changes the hero's real flags.
  ElementFlags flags = this->Flags();
  if (this->rb) {
    if (value) this->rb->SetVelocity({0, 0});
    this->rb->SetKinematic(value);
    this->rb->SetGravityScale(value ? 0 : kHeroGravity);
  }
  *flags.canJump = !value;
  *flags.canMove = !value;
}

// Only for the partner's hero, as our own plays its death itself. Repeating the same state does
// nothing, so it can be called often without restarting the animation.
template <typename Local>
void HeroNetwork<Local>::ShowDeath(bool dead) {
  if (Mine() || dead == shownDead) return;
  shownDead = dead;
  this->SetPartsShown(!dead);
  if (this->anim) {
    this->anim->SetEnabled(true);
    this->anim->SetBool("isDie", dead);
    if (!dead) this->anim->Play(this->Rules().idleState);
  }
  // A dead hero touches nothing until it is back.
  if (this->col) this->col->SetEnabled(!dead);
}

template <typename Local>
void HeroNetwork<Local>::ShowNickname(std::string nickname) {
  if (net::NetworkIdentity* identity = Identity(); identity && !identity->FromOwner()) return;
  if (textNickName) textNickName->text = std::move(nickname);
}

// Every device sets the hero's dressing up; the hero's own device then reads what its
// player wears and sends it on.
template <typename Local>
void HeroNetwork<Local>::ParentCustomChar() {
  if (FromOtherDevice("ParentCustomChar")) return;
  ef::CustomCharacter* dressing = Dressing();
  if (!dressing) return;
  dressing->ParentCustomChar();
  // The owner alone reads the clothes; on the other device they arrive through PunCheck.
  if (Mine()) dressing->Check();
}

// Going through Dressing() lets the clothes be put on even if this call comes before Start has set
// the dressing up.
template <typename Local>
void HeroNetwork<Local>::PunCheck(std::string glasses, std::string hat, std::string shoes) {
  if (FromOtherDevice("PunCheck")) return;
  if (ef::CustomCharacter* dressing = Dressing()) dressing->PunCheck(glasses, hat, shoes);
}

// The member bodies live in this file, so both versions must be instantiated here for other files
// to link against them.
template class HeroNetwork<FireController>;
template class HeroNetwork<IceController>;

namespace {

// A field or operation of a base class, as a member of the registered type.
template <typename C, typename B, typename F>
F C::*Of(F B::*member) {
  // F may be a function type too, so the same helper converts fields and methods.
  return static_cast<F C::*>(member);
}

// The fields an online hero takes from its template; the buttons and sounds are
// looked up in the level when it starts, so the template does not name them.
template <typename C>
void DescribeHeroNetwork(TypeBuilder<C>& t) {
  using H = HeroController;
  // "flip" is bound to TurnFromCall, not to flip(): a received turn bound to flip() would send the
  // call out again instead of turning the hero.
  t.Field("playerSpeed", Of<C>(&H::playerSpeed))
      .Field("ground", Of<C>(&H::ground))
      .Field("faceRight", Of<C>(&H::faceRight))
      .Field("MoveDirection", Of<C>(&H::MoveDirection))
      .Field("jumped", Of<C>(&H::jumped))
      .Field("move", Of<C>(&H::move))
      .Field("animHead", Of<C>(&H::animHead))
      .Required()
      .Field("head", Of<C>(&H::head))
      .Required()
      .Field("sang", Of<C>(&H::sang))
      .Required()
      .Field("textNickName", Of<C>(&C::textNickName))
      .Field("buttonSwap", Of<C>(&C::buttonSwap))
      .Field("shownDead", Of<C>(&C::shownDead))
      .Op("flip", Of<C>(&C::TurnFromCall))
      .Op("hoisinh", Of<C>(&C::hoisinh))
      .Op("pDie", Of<C>(&C::pDie))
      .Op("pVic", Of<C>(&C::pVic))
      .Op("CanMove", Of<C>(&C::CanMove))
      .Op("ShowNickname", Of<C>(&C::ShowNickname))
      .Op("ParentCustomChar", Of<C>(&C::ParentCustomChar))
      .Op("PunCheck", Of<C>(&C::PunCheck));
}

}  // namespace

// The fire hero adds a separate body part with its own animator to the shared fields.
EF_COMPONENT(FireControllerNetwork) {
  DescribeHeroNetwork(t);
  t.Field("animBody", Of<FireControllerNetwork>(&FireController::animBody))
      .Required()
      .Field("body", Of<FireControllerNetwork>(&FireController::body))
      .Required();
}

EF_COMPONENT(IceControllerNetwork) { DescribeHeroNetwork(t); }

}  // namespace ef
