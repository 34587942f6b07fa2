#include "engine/core/statics.hpp"

#include <vector>

namespace ef {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void AddStaticReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetStatics() {
  for (auto& reset : Resets()) reset();
}

}  // namespace ef
