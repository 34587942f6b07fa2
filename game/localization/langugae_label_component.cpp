/*
 * Registers the label type with LanguageTextComponent as its base, adding no fields.
 */
#include "game/localization/langugae_label_component.hpp"

#include "engine/core/registration.hpp"

namespace ef {

EF_COMPONENT(LangugaeLabelComponent) { t.Base<LanguageTextComponent>(); }

}  // namespace ef
