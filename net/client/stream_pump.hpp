#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/value.hpp"
#include "net/client/net_client.hpp"
#include "net/client/view_registry.hpp"

namespace ef::net {

// The steady traffic of owned objects: state streams (checked at the stream
// rate, sent when they change, and at the keyframe rate all the same) on the
// reliable channel, and the stock synchronisers' movement samples on the
// unreliable sequenced one. Received values go to the object's components.
class StreamPump {
 public:
  explicit StreamPump(const ClientSettings& settings);

  float MovementRate() const { return movementRate_; }
  void SetMovementRate(float perSecond);
  // A member came: every owned stream goes out at the next check.
  void SendAllStreamsNext() { sendAll_ = true; }

  void Send(NetClient& client, ViewRegistry& views);
  void Read(ViewRegistry& views, const wire::Stream& stream);
  void Read(ViewRegistry& views, const wire::Movement& movement);

 private:
  void SendStreams(NetClient& client, const std::vector<NetworkIdentity*>& owned, bool keyframe);
  void SendMovement(NetClient& client, const std::vector<NetworkIdentity*>& owned);

  float movementRate_, streamRate_, keyframeSeconds_;
  double nextMovement_ = 0, nextStream_ = 0, nextKeyframe_ = 0;
  bool sendAll_ = false;
  uint32_t sequence_ = 0;
  std::map<int, std::vector<Value>> lastSent_;
};

}  // namespace ef::net
