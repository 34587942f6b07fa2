/*
 * Runs the expression wheel in a level and shows the chosen expressions over the heroes. A key, a
 * pad button or a slot click leads through the wheel to SendExpression, which sends the picture's
 * id rather than the picture. PunSendExpression turns that id back into a picture from the local
 * emojis list and places it over the sender's hero, so the receiving device needs a picture with
 * the same id. The small components at the end handle a draggable wheel element, canvas events
 * tied to the granted key, and the grant itself.
 */
#include "game/online/network_emojis_manager.hpp"

#include "engine/audio/audio_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/input/input.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/online/chat_bubbles.hpp"
#include "game/online/chat_common.hpp"
#include "game/online/expression_shop.hpp"
#include "game/online/network_player_manager.hpp"
#include "game/online/room_protocol.hpp"
#include "net/client/network_identity.hpp"
#include "net/client/network_scene.hpp"

namespace ef {
namespace {

constexpr int kSortingAboveLevel = 100;
// Above the hero's nickname, in world units; the picture is drawn one unit wide.
constexpr Vec3 kAboveHero{0, 1.4f, 0};
constexpr float kPicturePixelsPerUnit = 256;
// The position in the list is the slot number, so Num1 sends slot 0 and Num5 sends slot 4. A
// change of kSlots needs a matching change here.
constexpr Key kSlotKeys[expressions::kSlots] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5};

// An object without a NetworkIdentity counts as this device's own, so its controls and keys keep
// working.
bool Mine(const Component& c) {
  auto* identity = c.gameObject()->GetComponent<net::NetworkIdentity>();
  return !identity || identity->IsMine();
}

}  // namespace

// Each device holds both players' emoji objects; only its own shows its wheel.
void NetworkEmojisManager::Start() {
  if (controls) controls->SetActive(Mine(*this));
}

void NetworkEmojisManager::OnEnable() {
  if (buttonExpressions) buttonExpressions->SetActive(Settings::HasKey(expressions::kGrantedKey));
  ShowWheel(false);
  LoadExpressions();
}

void NetworkEmojisManager::LoadExpressions() {
  for (size_t slot = 0; slot < slotImage.size(); ++slot) {
    const std::string picture = PictureOf(expressions::InSlot(static_cast<int>(slot)));
    // A slot whose id is empty or has no picture keeps the sprite it already had instead of being
    // blanked.
    if (slotImage[slot] && !picture.empty()) slotImage[slot]->sprite = picture;
  }
}

std::string NetworkEmojisManager::PictureOf(const std::string& id) const {
  if (id.empty()) return "";
  // The first match wins if two pictures bear the same id.
  for (const std::string& picture : emojis)
    if (expressions::IdOfPicture(picture) == id) return picture;
  return "";
}

void NetworkEmojisManager::Update() {
  // The shortcuts follow the button: while it is hidden, neither the keyboard nor the pad can open
  // the wheel.
  if (!Mine(*this) || !buttonExpressions || !buttonExpressions->activeInHierarchy()) return;
  // The keys are the chat line's while it is typed in; the pad's X still opens the wheel.
  bool keys = !Input::KeysCaptured();
  if ((keys && Input::GetKeyDownExact(Key::E)) || Input::GetKeyDownExact(Key::PadX)) ToggleWheel();
  // The wheel's state is read after the toggle, so a number pressed in the same frame as the
  // opening E already sends its slot.
  if (!keys || !wheel || !wheel->activeSelf()) return;
  for (int slot = 0; slot < expressions::kSlots; ++slot)
    if (Input::GetKeyDownExact(kSlotKeys[slot])) SendSlot(slot);
}

// Closing the wheel gives the gamepad back; otherwise an object disabled with its wheel open would
// leave the pads captured.
void NetworkEmojisManager::OnDisable() { ShowWheel(false); }

void NetworkEmojisManager::ToggleWheel() { ShowWheel(wheel && !wheel->activeSelf()); }

// While the wheel is open the gamepad is its own: the d-pad moves between the slots and
// A picks one, without walking or jumping the hero.
void NetworkEmojisManager::ShowWheel(bool open) {
  // Without a wheel object the request becomes a close, so the pads are not captured for something
  // that cannot be seen.
  open = open && wheel;
  if (wheel) wheel->SetActive(open);
  // Capture and release stay paired: repeated opens or closes, such as the close in OnEnable, stop
  // here when the pads are already in the wanted state.
  if (open == padsTaken_) return;
  padsTaken_ = open;
  if (open)
    Input::CapturePads();
  else
    Input::ReleasePads();
}

void NetworkEmojisManager::SendSlot(int slot) {
  if (slot < 0 || slot >= static_cast<int>(slotImage.size())) return;
  SendExpression(slotImage[static_cast<size_t>(slot)].get());
  // The wheel closes even when SendExpression sent nothing, for example from an empty slot. Only a
  // slot number out of range leaves it open.
  ShowWheel(false);
}

void NetworkEmojisManager::SendExpression(Image* picture) {
  if (!picture) return;
  const std::string id = expressions::IdOfPicture(picture->sprite);
  // The id is read back from the sprite on show, so a sprite that is not among emojis is refused
  // here and does not reach the partner.
  if (id == expressions::kEmptySlot || PictureOf(id).empty()) return;
  auto* identity = gameObject()->GetComponent<net::NetworkIdentity>();
  const NetworkPlayerManager* manager = NetworkPlayerManager::instance;
  if (!identity || !manager) return;
  const std::string_view tag = manager->playerID == "Ice" ? words::TagIce : words::TagFire;
  net::Send(*identity, calls::PunSendExpression, id, std::string(tag));
}

// Shown over the hero of the member the server says sent it; an id that no picture
// bears shows nothing.
void NetworkEmojisManager::PunSendExpression(std::string id, std::string) {
  const net::Player* sender = chat::SenderOfRunningCall();
  const NetworkPlayerManager* manager = NetworkPlayerManager::instance;
  GameObject* hero = sender && manager ? manager->HeroOfActor(sender->actorNumber) : nullptr;
  const std::string picture = PictureOf(id);
  if (!hero || picture.empty()) {
    LogDebug("expressions: \"{}\" has no hero or no picture here", id.substr(0, 32));
    return;
  }
  // The picture follows the hero from outside its hierarchy, so that an arrow
  // does not turn round when the hero does.
  for (CanvasNicknameFollowPlayer* follower : FindObjectsOfType<CanvasNicknameFollowPlayer>())
    if (follower->gameObject()->name == "Expression" && follower->player.get() == hero)
      Destroy(follower->gameObject());
  // The loop above removes a picture that follows this hero, and this line one that is its child,
  // so a new expression replaces the old one instead of overlapping it.
  if (Transform* old = hero->transform().Find("Expression")) Destroy(old->gameObject());
  GameObject* shown = Engine::Instance().CreateObject("Expression");
  shown->transform().SetPosition(hero->transform().Position() + kAboveHero);
  auto* follow = shown->AddComponent<CanvasNicknameFollowPlayer>();
  follow->player = Ref<GameObject>(hero);
  follow->position = kAboveHero;
  auto* sprite = shown->AddComponent<SpriteRenderer>();
  sprite->sprite = picture;
  sprite->pixelsPerUnit = kPicturePixelsPerUnit;
  sprite->sortingOrder = kSortingAboveLevel;
  Destroy(shown, kShowSeconds);
  // Sounds pair with pictures by index and the loop stops at the shorter list: with 10 pictures
  // and 8 sounds, the last two pictures are silent.
  for (size_t i = 0; i < emojis.size() && i < sounds.size(); ++i)
    if (emojis[i] == picture && !sounds[i].empty()) AudioManager::Play(sounds[i]);
  Log("expressions: {} over {}", id, hero->name);
}

void ExpressionCircle::Start() {
  // This is the home position that every drag is measured from and that ResetPosition returns to.
  if (auto* rect = gameObject()->GetComponent<RectTransform>()) postion = rect->anchoredPosition;
}

void ExpressionCircle::OnDrag(const PointerEventData& e) {
  auto* rect = gameObject()->GetComponent<RectTransform>();
  if (!rect) return;
  // The offset is taken from the press point and added to the home position, not to the current
  // one, so it does not build up between events. With home at (10, 20) and a pointer moved by (5,
  // -3) on the canvas, the element is at (15, 17).
  rect->anchoredPosition =
      postion + (rect->ScreenToCanvas(e.position) - rect->ScreenToCanvas(e.pressPosition));
  // The dragged image would otherwise catch the pointer itself and hide whatever lies beneath it.
  // ResetPosition turns this on again.
  if (auto* picture = gameObject()->GetComponent<Image>()) picture->raycastTarget = false;
}

void ExpressionCircle::ResetPosition() {
  if (auto* rect = gameObject()->GetComponent<RectTransform>()) rect->anchoredPosition = postion;
  if (auto* picture = gameObject()->GetComponent<Image>()) picture->raycastTarget = true;
}

void CanvasEmojis::OnEnable() {
  if (!Settings::HasKey(expressions::kGrantedKey)) onEnable.Invoke();
}

// Unlike onEnable, this fires whether or not the granted key is stored, so its listeners cannot
// assume that onEnable came first.
void CanvasEmojis::OnDisable() { onDisable.Invoke(); }

void EnableExpressions::Start() { expressions::GrantFreeOnce(); }

EF_COMPONENT(NetworkEmojisManager) {
  t.Field("emojis", &NetworkEmojisManager::emojis)
      .Field("sounds", &NetworkEmojisManager::sounds)
      .Field("slotImage", &NetworkEmojisManager::slotImage)
      .Field("buttonExpressions", &NetworkEmojisManager::buttonExpressions)
      .Field("wheel", &NetworkEmojisManager::wheel)
      .Field("controls", &NetworkEmojisManager::controls)
      .Op("LoadExpressions", &NetworkEmojisManager::LoadExpressions)
      .Op("ToggleWheel", &NetworkEmojisManager::ToggleWheel)
      .Op("SendSlot", &NetworkEmojisManager::SendSlot)
      .Op("PunSendExpression", &NetworkEmojisManager::PunSendExpression);
}

EF_COMPONENT(ExpressionCircle) {
  t.Field("postion", &ExpressionCircle::postion).Op("ResetPosition", &ExpressionCircle::ResetPosition);
}

EF_COMPONENT(CanvasEmojis) {
  t.Field("onEnable", &CanvasEmojis::onEnable).Field("onDisable", &CanvasEmojis::onDisable);
}

EF_COMPONENT(EnableExpressions) {}

}  // namespace ef
