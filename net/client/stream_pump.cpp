/*
 * Sends the state of the objects this device owns and applies what other owners send. Send gathers
 * the active owned identities once, then serves two timers: one collects the observers' values
 * into streams, the other samples transforms and bodies. A stream goes out when its values changed
 * or on a keyframe, which brings a device that missed a change up to date. The Read overloads are
 * the receiving half and ignore messages for objects owned here.
 */
#include "net/client/stream_pump.hpp"

#include <chrono>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "net/client/body_2d_synchroniser.hpp"
#include "net/client/net_stream.hpp"
#include "net/client/transform_synchroniser.hpp"
#include "net/client/wire_values.hpp"

namespace ef::net {
namespace {

// The component order is the order in which values are written and read back, so the sending and
// receiving object need the same observers enabled, in the same order.
std::vector<StreamObserver*> Observers(NetworkIdentity& identity) {
  std::vector<StreamObserver*> out;
  for (const auto& c : identity.gameObject()->Components())
    if (auto* observer = dynamic_cast<StreamObserver*>(c.get()); observer && c->enabled())
      out.push_back(observer);
  return out;
}

template <typename T>
T* Enabled(GameObject* object) {
  T* c = object->GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// The steady clock's epoch is the device's own, so these times compare only with others taken on
// the same device.
uint64_t NowUs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// Rates are the network's budget, so they follow the wall clock: a headless run
// with a fixed frame time may run many frames per real second.
double WallSeconds() { return static_cast<double>(NowUs()) / 1e6; }

}  // namespace

StreamPump::StreamPump(const ClientSettings& settings)
    : movementRate_(settings.movementPerSecond > 0 ? settings.movementPerSecond : 30),
      streamRate_(settings.streamsPerSecond > 0 ? settings.streamsPerSecond : 10),
      keyframeSeconds_(settings.streamKeyframeSeconds > 0 ? settings.streamKeyframeSeconds : 1) {}

// The rate is a divisor in Send and Read, so a value that is not positive is ignored and the old
// rate stays.
void StreamPump::SetMovementRate(float perSecond) {
  if (perSecond > 0) movementRate_ = perSecond;
}

void StreamPump::Send(NetClient& client, ViewRegistry& views) {
  std::vector<NetworkIdentity*> owned;
  for (NetworkIdentity* identity : views.All())
    if (identity->gameObject()->activeInHierarchy() && identity->IsMine()) owned.push_back(identity);
  const double now = WallSeconds();
  // A tiny allowance, so that a rate of half the frame rate does not slip a frame now and then.
  const double slack = 1e-6;
  if (now + slack >= nextStream_) {
    // Stepping from the due time keeps the average rate, while the maximum drops missed slots
    // instead of sending a burst. At 10 per second, a slot due at 5.0 and served at 5.03 puts the
    // next at 5.1; served at 7.0, it puts the next at 7.0.
    nextStream_ = std::max(nextStream_ + 1.0 / streamRate_, now);
    const bool keyframe = now + slack >= nextKeyframe_;
    if (keyframe) nextKeyframe_ = now + keyframeSeconds_;
    SendStreams(client, owned, keyframe || sendAll_);
    // Cleared only after a stream pass, so the flag survives frames in which no stream is due.
    sendAll_ = false;
  }
  if (now + slack >= nextMovement_) {
    nextMovement_ = std::max(nextMovement_ + 1.0 / movementRate_, now);
    SendMovement(client, owned);
  }
}

void StreamPump::SendStreams(NetClient& client, const std::vector<NetworkIdentity*>& owned, bool force) {
  // Rebuilt in each pass, which forgets objects that are gone, inactive or no longer owned; one
  // that comes back counts as changed and is sent again.
  std::map<int, std::vector<Value>> sent;
  for (NetworkIdentity* identity : owned) {
    const auto observers = Observers(*identity);
    if (observers.empty()) continue;
    NetStream stream = NetStream::Writer();
    for (StreamObserver* observer : observers) observer->OnSerializeView(stream);
    auto last = lastSent_.find(identity->viewId);
    const bool changed = last == lastSent_.end() || last->second != stream.Values();
    // Recorded before the conversion, so values that cannot be converted are logged again only
    // when they change or a pass is forced.
    sent[identity->viewId] = stream.Values();
    if (!changed && !force) continue;
    wire::Stream message;
    message.set_view_id(static_cast<uint32_t>(identity->viewId));
    std::string why;
    if (!ToWire(stream.Values(), *message.mutable_values(), why)) {
      LogError("network: stream of {} not sent: {}", identity->gameObject()->Path(), why);
      continue;
    }
    client.SendStream(message);
  }
  lastSent_ = std::move(sent);
}

void StreamPump::SendMovement(NetClient& client, const std::vector<NetworkIdentity*>& owned) {
  for (NetworkIdentity* identity : owned) {
    GameObject* object = identity->gameObject();
    auto* position = Enabled<TransformSynchroniser>(object);
    auto* bodySync = Enabled<Body2DSynchroniser>(object);
    auto* body = bodySync ? object->GetComponent<Rigidbody2D>() : nullptr;
    if (!position && !body) continue;
    wire::Movement m;
    m.set_view_id(static_cast<uint32_t>(identity->viewId));
    // One counter serves all objects, so a gap in one object's numbers is no sign of loss: two
    // objects sampled in turn may get 11, 13, 15 and 12, 14, 16.
    m.set_sequence(++sequence_);
    m.set_sent_us(NowUs());
    if (position) {
      const Vec3 p = object->transform().Position();
      m.set_has_position(true);
      m.set_x(p.x);
      m.set_y(p.y);
    }
    if (body) {
      m.set_has_body(true);
      m.set_vx(body->velocity.x);
      m.set_vy(body->velocity.y);
      m.set_kinematic(body->isKinematic());
      m.set_gravity_scale(body->gravityScale);
    }
    client.SendMovement(m);
  }
}

void StreamPump::Read(ViewRegistry& views, const wire::Stream& stream) {
  NetworkIdentity* identity = views.Find(static_cast<int>(stream.view_id()));
  if (!identity) {
    Log("network: stream for view {} dropped: no object here has that view id", stream.view_id());
    return;
  }
  if (identity->IsMine()) return;  // written here since a host switch: this device is the writer now
  NetStream reader = NetStream::Reader(FromWire(stream.values()));
  // The same method that wrote the values now reads them, as the stream is a reader.
  for (StreamObserver* observer : Observers(*identity)) observer->OnSerializeView(reader);
}

void StreamPump::Read(ViewRegistry& views, const wire::Movement& m) {
  NetworkIdentity* identity = views.Find(static_cast<int>(m.view_id()));
  // A sample dropped here needs no repair, as the next one carries the full values again.
  if (!identity || identity->IsMine()) return;
  GameObject* object = identity->gameObject();
  // The last argument is the sample interval at this device's own rate, about 0.033 s at 30 per
  // second. The message carries no rate, so it fits only a sender using the same one.
  if (auto* position = object->GetComponent<TransformSynchroniser>(); position && m.has_position())
    position->Receive(Vec2{m.x(), m.y()}, m.sequence(), 1.f / movementRate_);
  if (auto* body = object->GetComponent<Body2DSynchroniser>(); body && m.has_body())
    body->Receive(Vec2{m.vx(), m.vy()}, m.kinematic(), m.gravity_scale(), m.sequence());
}

}  // namespace ef::net
