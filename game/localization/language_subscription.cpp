/*
 * Keeps at most one listener registered: Subscribe cancels the old one first, so id_ belongs to
 * the selector in selector_.
 */
#include "game/localization/language_subscription.hpp"

namespace ef {

void LanguageSubscription::Subscribe(ChangeLocalization& selector, std::function<void()> onChange) {
  Cancel();
  selector_ = &selector;
  id_ = selector.onChangeLanguage.AddListener(std::move(onChange));
}

void LanguageSubscription::Cancel() {
  // Clearing selector_ below makes repeated calls harmless, as when OnDestroy and the destructor
  // both cancel.
  if (auto* selector = selector_.get()) selector->onChangeLanguage.RemoveListener(id_);
  selector_ = nullptr;
  id_ = 0;
}

}  // namespace ef
