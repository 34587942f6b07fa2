#include "engine/core/statics.hpp"

#include <algorithm>
#include <vector>

namespace ef {
namespace {
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

// A list applied twice adds each reset once.
void AddStaticReset(void (*reset)()) {
  auto& resets = Resets();
  if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void ResetStatics() {
  for (auto reset : Resets()) reset();
}

}  // namespace ef
