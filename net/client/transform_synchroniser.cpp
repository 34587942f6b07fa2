/*
 * Glides a remotely owned object between movement samples. Receive records a start point, a target
 * and a time, then runs Update at once; Update sets the position by linear blend and leaves z
 * alone. Objects this device owns are not moved.
 */
#include "net/client/transform_synchroniser.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "net/client/network_identity.hpp"

namespace ef::net {

EF_COMPONENT(TransformSynchroniser) { t.Field("teleportDistance", &TransformSynchroniser::teleportDistance); }

void TransformSynchroniser::Receive(Vec2 position, uint32_t sequence, float interval) {
  // The signed difference keeps the order across wrap-around: 2 after 4294967295 gives 3 and is
  // taken, while a repeat gives 0 and is dropped.
  if (received_ && static_cast<int32_t>(sequence - last_) <= 0) return;
  last_ = sequence;
  const Vec2 here = transform().Position().xy();
  const Vec2 jump = position - here;
  from_ = std::hypot(jump.x, jump.y) > teleportDistance ? position : here;
  to_ = position;
  receivedAt_ = Time::unscaledTime;
  interval_ = interval;
  received_ = true;
  Update();
}

void TransformSynchroniser::Update() {
  if (!received_) return;
  auto* identity = gameObject()->GetComponent<NetworkIdentity>();
  if (identity && identity->IsMine()) return;
  const double t = std::clamp((Time::unscaledTime - receivedAt_) / interval_, 0.0, 1.0);
  const Vec2 p = from_ + (to_ - from_) * static_cast<float>(t);
  const Vec3 now = transform().Position();
  transform().SetPosition(Vec3{p.x, p.y, now.z});
}

}  // namespace ef::net
