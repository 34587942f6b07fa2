#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/object.hpp"
#include "game/localization/change_localization.hpp"

namespace ef {

// One listener on a language selector's change notification, removed again when
// the listening component goes, so a selector that outlives it calls nothing stale.
class LanguageSubscription {
 public:
  LanguageSubscription() = default;
  LanguageSubscription(const LanguageSubscription&) = delete;
  LanguageSubscription& operator=(const LanguageSubscription&) = delete;
  ~LanguageSubscription() { Cancel(); }

  void Subscribe(ChangeLocalization& selector, std::function<void()> onChange);
  void Cancel();

 private:
  Ref<ChangeLocalization> selector_;
  std::uint64_t id_ = 0;
};

}  // namespace ef
