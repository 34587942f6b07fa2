#pragma once

#include <random>

namespace ef {

// A whole number from lo to hi, both included, for default names: no secret rests on it.
inline int RandomBetween(int lo, int hi) {
  static thread_local std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(lo, hi)(engine);
}

}  // namespace ef
