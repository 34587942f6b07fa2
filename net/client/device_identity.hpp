#pragma once

#include <string>

#include "net/proto/sign_in.hpp"

namespace ef {
class SettingsStore;
}

namespace ef::net {

// The settings key of the device's sign-in key: the 32-byte seed of its Ed25519
// key pair, in hex. It never leaves the device and is never logged.
inline constexpr const char* kDeviceKeyKey = "NetDeviceKey";
// Where devices kept the random secret they used to send in the clear; a device
// that still has one makes a key pair instead and drops the secret.
inline constexpr const char* kOldDeviceSecretKey = "NetDeviceSecret";

struct DeviceIdentity {
  wire::SignInKey key;  // not Valid() when the system gave no random bytes
  std::string error;    // what went wrong, naming the settings key; the key may still be usable
};

// The device's key pair from the store, made and saved on first use. The
// player's user id is the one of its public key.
DeviceIdentity LoadOrCreateDeviceIdentity(SettingsStore& store);

}  // namespace ef::net
