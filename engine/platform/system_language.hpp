#pragma once

#include <memory>

namespace ef {

// The device's language as the game needs to tell it apart.
enum class SystemLanguage {
  Unknown,  // no locale set, or the "C"/"POSIX" locale
  English,
  Chinese,  // Chinese without a script or region that settles which one
  ChineseSimplified,
  ChineseTraditional,
  Turkish,
  Portuguese,
  Spanish,
  Other,
};

// Where the device's language comes from. The environment is the default source;
// tests put a fixed language in its place.
class SystemLanguageSource {
 public:
  virtual ~SystemLanguageSource() = default;
  virtual SystemLanguage Language() const = 0;

  static const SystemLanguageSource& Current();
  // Null goes back to the environment.
  static void SetCurrent(std::unique_ptr<SystemLanguageSource> source);
};

inline SystemLanguage GetSystemLanguage() { return SystemLanguageSource::Current().Language(); }

}  // namespace ef
