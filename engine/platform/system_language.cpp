/*
 * Holds at most one installed language source for the whole process and answers with the
 * environment's while that slot is empty. The static reset empties the slot, so a replacement does
 * not outlive it.
 */
#include "engine/platform/system_language.hpp"

#include "engine/core/statics.hpp"
#include "engine/platform/environment_language.hpp"

namespace ef {
namespace {

std::unique_ptr<SystemLanguageSource>& Installed() {
  static std::unique_ptr<SystemLanguageSource> source;
  return source;
}

}  // namespace

// An installed source is destroyed by the next SetCurrent or reset, so callers should not hold on
// to the reference.
const SystemLanguageSource& SystemLanguageSource::Current() {
  static const EnvironmentLanguage environment;
  if (Installed()) return *Installed();
  return environment;
}

void SystemLanguageSource::SetCurrent(std::unique_ptr<SystemLanguageSource> source) {
  Installed() = std::move(source);
}

EF_STATIC_RESET(SystemLanguage) { Installed().reset(); }

}  // namespace ef
