/*
 * Registers the resets that clear the installed language source and the remembered addresses.
 */
#include "engine/platform/register_platform.hpp"

#include "engine/core/statics.hpp"

namespace ef {

void RegisterPlatform(TypeRegistry&) {
  EF_REGISTER_STATIC_RESET(SystemLanguage);
  EF_REGISTER_STATIC_RESET(OpenUrl);
}

}  // namespace ef
