#pragma once

#include <string>

namespace ef {
class SettingsStore;
}

namespace ef::net {

// The settings key of the device's identity secret (32 random bytes, hex).
inline constexpr const char* kDeviceSecretKey = "NetDeviceSecret";

struct DeviceSecret {
  std::string secret;
  std::string error;
};

// The device's secret from the store, made and saved on first use. The server
// binds the player's user id to it; it is never logged.
DeviceSecret LoadOrCreateDeviceSecret(SettingsStore& store);

}  // namespace ef::net
