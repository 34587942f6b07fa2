/*
 * Turns a hero's touch on an online diamond into one network call, and that call into the
 * diamond's disappearance. The device that sees the touch adds to the totals and sends the report;
 * the handler of the call plays the sound, updates the diamond text and hides the object. Two
 * flags, one for the report sent and one for the taking handled, keep each step from happening
 * twice.
 */
#include "game/online/kim_cuong_network.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/mechanics/doors_and_diamonds.hpp"
#include "game/online/room_protocol.hpp"
#include "game/state/diamonds.hpp"
#include "net/client/network_identity.hpp"
#include "net/client/network_scene.hpp"

namespace ef {
namespace {

constexpr int kBlue = 0, kRed = 1, kWhite = 2;

// Ice takes blue, fire takes red and either takes white, so kRed with the ice tag gives false. An
// unknown index or another tag gives false too.
bool Takes(int index, const std::string& tag) {
  const bool fire = tag == words::TagFire, ice = tag == words::TagIce;
  return (index == kBlue && ice) || (index == kRed && fire) || (index == kWhite && (fire || ice));
}

}  // namespace

// The host's diamonds count on the other device, whose own were forgotten when
// these replaced them; on the host the scene's diamonds counted already.
void KimCuongNetwork::Start() {
  if (GameObject* sound = GameObject::FindByPath("dinamond", true))
    audioDiamond = sound->GetComponent<AudioSource>();
  auto* identity = gameObject()->GetComponent<net::NetworkIdentity>();
  if (identity && !identity->IsMine() && KCtext::textKC) KCtext::textKC->InitKc(index);
}

void KimCuongNetwork::OnTriggerEnter2D(Collider2D& other) {
  const std::string& tag = other.gameObject()->tag;
  if (reported_ || taken_ || !Takes(index, tag)) return;
  // Set before sending, so further contacts neither send nor count again while the diamond waits
  // for its call.
  reported_ = true;
  if (auto* identity = gameObject()->GetComponent<net::NetworkIdentity>())
    net::Send(*identity, calls::DestroyNetwork, index, tag);
  // A white diamond passes both tests and adds to neither total here.
  if (index == kBlue) Diamonds::AddBlueDiamonds();
  if (index == kRed) Diamonds::AddRedDiamonds();
}

void KimCuongNetwork::DestroyNetwork(int reportedIndex, std::string tag) {
  // These arguments arrive with a call, so their range is checked before use. The log keeps at
  // most 32 characters of the tag.
  if (reportedIndex < kBlue || reportedIndex > kWhite || (tag != words::TagFire && tag != words::TagIce)) {
    LogError("online: \"DestroyNetwork\" on {} dropped: colour {} and tag \"{}\" name no diamond and hero",
             gameObject()->Path(), reportedIndex, tag.substr(0, 32));
    return;
  }
  // When both devices report the same diamond, the second call ends here.
  if (taken_ || !Takes(index, tag)) return;
  taken_ = true;
  if (audioDiamond) audioDiamond->Play();
  if (KCtext::textKC) KCtext::textKC->DestroyKimcuong(index);
  gameObject()->SetActive(false);
  auto* identity = gameObject()->GetComponent<net::NetworkIdentity>();
  // Each device hides its own copy, but the removal through the scene is left to the owner.
  if (auto* scene = net::NetworkScene::Current(); identity && identity->IsMine() && scene)
    scene->Destroy(gameObject());
}

EF_COMPONENT(KimCuongNetwork) {
  t.Field("index", &KimCuongNetwork::index)
      .Field("audioDiamond", &KimCuongNetwork::audioDiamond)
      .Op("DestroyNetwork", &KimCuongNetwork::DestroyNetwork);
}

}  // namespace ef
