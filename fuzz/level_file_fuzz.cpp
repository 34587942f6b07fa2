// Any bytes given as a level file either parse into a level whose map and
// entities are consistent, or fail with a message that names the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/levels/entity_kinds.hpp"
#include "game/levels/level_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = (ef::RegisterBasicEntityKinds(), ef::RegisterMechanismEntityKinds(), true);
  (void)registered;
  std::string error;
  auto level = ef::ParseLevel(std::string(reinterpret_cast<const char*>(data), size), "fuzz.level", error);
  if (!level) {
    if (error.rfind("fuzz.level", 0) != 0) std::abort();
    return 0;
  }
  for (const auto& row : level->rows)
    if (static_cast<int>(row.size()) != level->width) std::abort();
  if (static_cast<int>(level->rows.size()) != level->height) std::abort();
  return 0;
}
