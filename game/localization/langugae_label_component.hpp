#pragma once

#include "game/localization/language_text_component.hpp"

namespace ef {

// A label variant of LanguageTextComponent that scenes use on button captions; it
// behaves the same way, fix-up table included.
class LangugaeLabelComponent : public LanguageTextComponent {};

}  // namespace ef
