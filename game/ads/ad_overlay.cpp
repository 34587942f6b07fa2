#include "game/ads/ad_overlay.hpp"

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"

namespace ef {

void AdOverlay::Update() {
  seconds -= Time::unscaledDeltaTime;
  if (countdown) countdown->text = std::to_string(static_cast<int>(std::ceil(std::max(seconds, 0.f))));
  if (seconds <= 0) Finish(true);
}

void AdOverlay::Close() { Finish(false); }

void AdOverlay::Finish(bool watched) {
  if (finished_) return;
  finished_ = true;
  Destroy(gameObject());
  if (done) done(watched);
}

EF_COMPONENT(AdOverlay) {
  t.Field("countdown", &AdOverlay::countdown)
      .Field("seconds", &AdOverlay::seconds)
      .Op("Close", &AdOverlay::Close);
}

}  // namespace ef
