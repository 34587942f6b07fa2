/*
 * Checks how the system language is worked out from locale names, from the environment variables
 * that hold them, and from a fixed source put in their place. The tests that write those variables
 * first create a guard that restores them on leaving, because the environment is shared by the
 * whole process. The current language source is shared in the same way, and resetting the statics
 * brings back the one that reads the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/statics.hpp"
#include "engine/platform/environment_language.hpp"
#include "engine/platform/fixed_system_language.hpp"

namespace ef {
namespace {

TEST(SystemLanguageTest, LocaleNamesMapToLanguages) {
  struct Case {
    const char* locale;
    SystemLanguage expected;
  };
  // For Chinese, a script name outweighs the region, so zh-Hant-CN is Traditional although CN
  // alone gives Simplified. Letter case does not matter, and encodings or modifiers after the name
  // are ignored. The whole language part must match, so zhx is not taken for zh. A real language
  // outside the list gives Other, while no language at all gives Unknown.
  const Case cases[] = {
      {"", SystemLanguage::Unknown},
      {"C", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"C.UTF-8", SystemLanguage::Unknown},
      {"en_US.UTF-8", SystemLanguage::English},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
      {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"ZH_cn", SystemLanguage::ChineseSimplified},
      {"tr_TR.UTF-8", SystemLanguage::Turkish},
      {"pt_BR.UTF-8", SystemLanguage::Portuguese},
      {"es_ES@euro", SystemLanguage::Spanish},
      {"de_DE.UTF-8", SystemLanguage::Other},
      {"zhx_CN", SystemLanguage::Other},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EnvironmentLanguage::FromLocale(c.locale), c.expected) << "locale \"" << c.locale << "\"";
}

// Puts the locale variables back as they were, so other tests see the real environment.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kNames[i]);
      // Copies the text, because the pointer from getenv may stop being valid once the variable is
      // changed. A variable that is not set leaves its slot empty, and the destructor then unsets
      // it again.
      if (value) saved_[i] = value;
    }
  }
  ~LocaleEnvironment() {
    for (int i = 0; i < 3; ++i) Set(kNames[i], saved_[i]);
  }
  // No value removes the variable, while an empty string sets it to empty; the tests need both
  // states.
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // The position in this list links each name to its slot in saved_.
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};

 private:
  std::optional<std::string> saved_[3];
};

TEST(SystemLanguageTest, LcAllOverridesLcMessagesWhichOverridesLang) {
  LocaleEnvironment restore;
  struct Case {
    std::optional<std::string> lcAll, lcMessages, lang;
    SystemLanguage expected;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {std::nullopt, "tr_TR.UTF-8", "zh_CN.UTF-8", SystemLanguage::Turkish},
      {"es_ES.UTF-8", "tr_TR.UTF-8", "zh_CN.UTF-8", SystemLanguage::Spanish},
      {"", "", "zh_TW.UTF-8", SystemLanguage::ChineseTraditional},  // set but empty counts as unset
      {std::nullopt, std::nullopt, std::nullopt, SystemLanguage::Unknown},
  };
  // One object serves all the cases, so it has to read the variables anew on each call; an answer
  // kept from the first case would fail the second.
  EnvironmentLanguage environment;
  for (const auto& c : cases) {
    LocaleEnvironment::Set("LC_ALL", c.lcAll);
    LocaleEnvironment::Set("LC_MESSAGES", c.lcMessages);
    LocaleEnvironment::Set("LANG", c.lang);
    EXPECT_EQ(environment.Language(), c.expected) << "LANG " << c.lang.value_or("(unset)");
  }
}

TEST(SystemLanguageTest, FixedSourceStandsInUntilStaticsAreReset) {
  LocaleEnvironment restore;
  // Fixes what the environment says, so that the answer after the reset does not depend on the
  // machine running the test.
  LocaleEnvironment::Set("LC_ALL", "en_US.UTF-8");
  SystemLanguageSource::SetCurrent(std::make_unique<FixedSystemLanguage>(SystemLanguage::ChineseTraditional));
  EXPECT_EQ(GetSystemLanguage(), SystemLanguage::ChineseTraditional);
  ResetStatics();
  EXPECT_EQ(GetSystemLanguage(), SystemLanguage::English);
}

}  // namespace
}  // namespace ef
