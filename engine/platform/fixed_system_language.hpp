#pragma once

#include "engine/platform/system_language.hpp"

namespace ef {

// A device that always reports the same language: the test double of the environment.
class FixedSystemLanguage : public SystemLanguageSource {
 public:
  explicit FixedSystemLanguage(SystemLanguage language) : language_(language) {}
  SystemLanguage Language() const override { return language_; }

 private:
  SystemLanguage language_;
};

}  // namespace ef
