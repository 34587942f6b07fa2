/*
 * Loads the device's signing key from the settings store, or generates and saves one when the
 * stored value is absent or unusable. A failed save still returns the usable key, with the problem
 * described in the error text.
 */
#include "net/client/device_identity.hpp"

#include <fmt/format.h>

#include "engine/storage/settings_store.hpp"

namespace ef::net {
namespace {

wire::SignInKey FromHexSeed(const std::string& hex) {
  std::string seed(wire::kKeySeedBytes, '\0');
  size_t length = 0;
  // With a null end pointer sodium_hex2bin fails on trailing non-hex characters, so only exactly
  // two digits per seed byte pass.
  if (hex.size() != 2 * seed.size() ||
      sodium_hex2bin(reinterpret_cast<unsigned char*>(seed.data()), seed.size(), hex.data(), hex.size(),
                     nullptr, &length, nullptr) != 0 ||
      length != seed.size())
    return {};
  wire::SignInKey key = wire::SignInKey::FromSeed(seed);
  // Wipes the local copy of the seed once the key is built.
  sodium_memzero(seed.data(), seed.size());
  return key;
}

}  // namespace

DeviceIdentity LoadOrCreateDeviceIdentity(SettingsStore& store) {
  std::string problem;
  if (store.HasKey(kDeviceKeyKey)) {
    wire::SignInKey saved = FromHexSeed(store.GetString(kDeviceKeyKey));
    if (saved.Valid()) return {saved, ""};
    problem = fmt::format("settings key \"{}\" holds no key seed; a new key pair replaces it", kDeviceKeyKey);
  }
  wire::SignInKey key = wire::SignInKey::Generate();
  if (!key.Valid()) return {key, "the system gave no random bytes for the device's key pair"};
  store.SetString(kDeviceKeyKey, wire::ToHex(key.Seed()));
  // The old secret would only ever be sent in the clear: it goes with the migration.
  store.DeleteKey(kOldDeviceSecretKey);
  if (!store.Save())
    problem +=
        fmt::format("{}settings key \"{}\" could not be saved", problem.empty() ? "" : "; ", kDeviceKeyKey);
  return {key, problem};
}

}  // namespace ef::net
