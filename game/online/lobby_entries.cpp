/*
 * Drives two parts of the lobby screen: an entry in the room list and the public/private switch of
 * the create-room form. Pressing an entry leads to one of four ends: an invitation, a refusal, a
 * direct join or the password panel, all reached through the shared NetworkController. The switch
 * copies its toggle into a static flag and keeps its picture, label and password row in step with
 * it.
 */
#include "game/online/lobby_entries.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/localization/translate_word.hpp"
#include "game/online/network_controller.hpp"

namespace ef {

void EnterOnRoom::Start() { Lock(); }

void EnterOnRoom::Lock() {
  // Derived from the locked flag, so this must run again whenever that flag changes; EnterRoom
  // reads only canEnter.
  canEnter = !locked;
  if (lockIcon) lockIcon->SetActive(locked);
  if (locked && spriteRenderer && !lock_on.empty()) spriteRenderer->sprite = lock_on;
}

void EnterOnRoom::EnterRoom() {
  NetworkController* controller = NetworkController::instance;
  if (!controller) return;
  // A listed name containing "@" is handled as an invitation, before any room lookup or lock
  // check.
  if (listedName.find('@') != std::string::npos) return controller->OfferInvitation(listedName);
  // A room with maxPlayers 2 and playerCount 2 is refused, while maxPlayers 0 sets no limit. A
  // name missing from the cache is not refused here and goes on to the lock check.
  if (const net::RoomInfo* room = controller->CachedRoom(listedName);
      room && (!room->isOpen || (room->maxPlayers > 0 && room->playerCount >= room->maxPlayers))) {
    controller->RefuseEntry(*room);
    return;
  }
  if (canEnter) {
    controller->JoinPublicRoom(listedName);
    return;
  }
  // The password panel works from these fields, so the chosen name is stored and any earlier
  // password cleared before it opens.
  controller->privateRoomName = roomName ? roomName->text : listedName;
  controller->roomPassword.clear();
  controller->EnablePanel(static_cast<int>(PanelMultiplayer::Password));
}

void RoomIsPrivate::Awake() {
  if (isPrivate) isPrivate->onValueChanged.AddListener([this](bool) { IsLocked(); });
}

// The listener reacts to changes only, so the toggle's initial state is applied once here.
void RoomIsPrivate::Start() { IsLocked(); }

void RoomIsPrivate::IsLocked() {
  // A missing toggle counts as public.
  const bool on = isPrivate && isPrivate->isOn;
  IsOn = on;
  if (spriteRenderer) spriteRenderer->sprite = on ? lock_on : lock_off;
  if (textLabel) textLabel->text = TranslateWord::GetWordTranslated(on ? "Private room" : "Public room");
  // Without a password row the flag, picture and label are still updated.
  if (!passwordRow) return;
  passwordRow->SetActive(on);
  // A public room has no password, even one typed before the switch was turned off.
  if (auto* input = passwordRow->GetComponentInChildren<InputField>(true); input && !on) input->SetText("");
}

EF_STATIC_RESET(RoomIsPrivate) { RoomIsPrivate::IsOn = false; }

EF_COMPONENT(EnterOnRoom) {
  t.Field("roomName", &EnterOnRoom::roomName)
      .Required()
      .Field("roomPassword", &EnterOnRoom::roomPassword)
      .Field("lock_on", &EnterOnRoom::lock_on)
      .Field("spriteRenderer", &EnterOnRoom::spriteRenderer)
      .Field("lockIcon", &EnterOnRoom::lockIcon)
      .Field("canEnter", &EnterOnRoom::canEnter)
      .Field("locked", &EnterOnRoom::locked)
      .Field("listedName", &EnterOnRoom::listedName)
      .Op("EnterRoom", &EnterOnRoom::EnterRoom)
      .Op("Lock", &EnterOnRoom::Lock);
}

EF_COMPONENT(RoomIsPrivate) {
  t.Field("isPrivate", &RoomIsPrivate::isPrivate)
      .Required()
      .Field("textLabel", &RoomIsPrivate::textLabel)
      .Field("lock_on", &RoomIsPrivate::lock_on)
      .Field("lock_off", &RoomIsPrivate::lock_off)
      .Field("spriteRenderer", &RoomIsPrivate::spriteRenderer)
      .Field("passwordRow", &RoomIsPrivate::passwordRow)
      .Op("IsLocked", &RoomIsPrivate::IsLocked);
}

}  // namespace ef
