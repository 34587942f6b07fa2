/*
 * Keeps the player's choice of region and hands it to the connection settings. SetRegion restores
 * the saved choice when the panel is enabled and, through a listener on the drop-down, stores each
 * new one; both paths end in ServerSettings::SetFixedRegion, and RegionToUse reads the result.
 */
#include "game/online/set_region.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/dropdown.hpp"
#include "game/state/is_multiplayer.hpp"
#include "net/client/region_list.hpp"

namespace ef {

std::string ServerSettings::RegionToUse() {
  const std::string& fixed = fixedRegion;
  return fixed.empty() ? std::string(net::kLocalRegion) : fixed;
}

void ServerSettings::SetFixedRegion(const std::string& region) {
  // The picker still saves its choice and updates regionChosen; only the region to connect to is
  // held.
  if (fixedByCommandLine) {
    LogDebug("Region: \"{}\" not taken, the command line named the server", region);
    return;
  }
  fixedRegion = region;
}

EF_STATIC_RESET(ServerSettings) {
  ServerSettings::fixedRegion = std::string();
  ServerSettings::fixedByCommandLine = false;
}

void SetRegion::Awake() {
  if (dropdownRegion) listener_ = dropdownRegion->onValueChanged.AddListener([this](int) { Set(); });
}

void SetRegion::OnDestroy() {
  // The listener captures this, so it must not outlive the component. listener_ stays 0 if Awake
  // found no drop-down.
  if (dropdownRegion && listener_) dropdownRegion->onValueChanged.RemoveListener(listener_);
}

// A saved index outside the list leaves the region as it is.
void SetRegion::OnEnable() {
  if (!Settings::HasKey("RegionFix")) return;
  const int i = Settings::GetInt("RegionFix");
  if (i < 0 || i >= static_cast<int>(region.size())) return;
  IsMultiplayer::regionChosen = region[i];
  // Set without notifying, or the listener would run Set and save the value just read.
  if (dropdownRegion) dropdownRegion->SetValueWithoutNotify(i);
  ServerSettings::SetFixedRegion(region[i]);
}

void SetRegion::Set() {
  if (!dropdownRegion) return;
  const int v = dropdownRegion->value;
  if (v < 0 || v >= static_cast<int>(region.size())) return;
  IsMultiplayer::regionChosen = region[v];
  Settings::SetInt("RegionFix", v);
  LogDebug("Region:{}", region[v]);
  ServerSettings::SetFixedRegion(region[v]);
}

EF_COMPONENT(SetRegion) {
  t.Field("region", &SetRegion::region)
      .Field("dropdownRegion", &SetRegion::dropdownRegion)
      .Required()
      .Op("Set", &SetRegion::Set);
}

}  // namespace ef
