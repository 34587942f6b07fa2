#pragma once

namespace ef {

// The system-language switch chooses between the Chinese and the English variant
// of a text or picture.
enum class Language { English = 0, Chinese = 1 };

}  // namespace ef
