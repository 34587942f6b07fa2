#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

class Dropdown;

// The service settings the game sets in code: the region the next connection uses.
// A server named on the command line is fixed for the whole run, and the region
// picker then leaves it alone.
class ServerSettings {
 public:
  static inline PerEngine<std::string> fixedRegion;
  static inline PerEngine<bool> fixedByCommandLine{false};

  // The region to connect to: the fixed one, else "local", served on this machine.
  static std::string RegionToUse();
  static void SetFixedRegion(const std::string& region);
};

// The region picker of the connect panel: entry i of the drop-down is region[i].
class SetRegion : public Component {
 public:
  std::vector<std::string> region;
  Ref<Dropdown> dropdownRegion;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Set();

 private:
  std::uint64_t listener_ = 0;
};

}  // namespace ef
