/*
 * Counts a simulated video down and reports once how it ended. Update, Close and Finish all lead
 * to End, which lets only the first call through.
 */
#include "game/ads/ad_overlay.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"

namespace ef {

void AdOverlay::Update() {
  shown_ += Time::unscaledDeltaTime;
  float left = seconds - shown_;
  // Rounded up: 4.2 seconds left shows 5.
  if (countdown) countdown->text = std::to_string(static_cast<int>(std::ceil(std::max(left, 0.f))));
  // Tested first, so when skipAfter equals seconds the reply is "skipped".
  if (skipAfter >= 0 && shown_ >= skipAfter)
    Close();
  else if (left <= 0)
    Finish();
}

void AdOverlay::Close() { End("skipped"); }

void AdOverlay::Finish() { End("finished"); }

void AdOverlay::End(const std::string& reply) {
  if (ended_) return;
  ended_ = true;
  Destroy(gameObject());
  if (done) done(reply);
}

EF_COMPONENT(AdOverlay) {
  t.Field("countdown", &AdOverlay::countdown)
      .Field("seconds", &AdOverlay::seconds)
      .Field("skipAfter", &AdOverlay::skipAfter)
      .Op("Close", &AdOverlay::Close)
      .Op("Finish", &AdOverlay::Finish);
}

}  // namespace ef
