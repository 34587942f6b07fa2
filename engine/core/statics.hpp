#pragma once

#include <functional>

namespace ef {

// Process-wide statics (live-instance pointers, game mode flags) register how
// they go back to their start values, so tests can reset them between cases.
void AddStaticReset(std::function<void()> reset);
void ResetStatics();

#define EF_CONCAT_INNER(a, b) a##b
#define EF_CONCAT(a, b) EF_CONCAT_INNER(a, b)

// EF_STATIC_RESET { Foo::instance = nullptr; }
#define EF_STATIC_RESET                                                     \
  static void EF_CONCAT(ef_static_reset_, __LINE__)();                      \
  static const bool EF_CONCAT(ef_static_reset_added_, __LINE__) =           \
      (::ef::AddStaticReset(&EF_CONCAT(ef_static_reset_, __LINE__)), true); \
  static void EF_CONCAT(ef_static_reset_, __LINE__)()

}  // namespace ef
