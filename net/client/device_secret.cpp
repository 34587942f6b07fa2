/*
 * Returns the stored secret when it has 64 characters, otherwise draws 32 random bytes and saves
 * them as lowercase hex; a failed save still returns the new secret, along with an error.
 */
#include "net/client/device_secret.hpp"

#include <fmt/format.h>
#include <openssl/rand.h>

#include "engine/storage/settings_store.hpp"

namespace ef::net {

DeviceSecret LoadOrCreateDeviceSecret(SettingsStore& store) {
  const std::string saved = store.GetString(kDeviceSecretKey);
  if (saved.size() == 64) return {saved, ""};
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1)
    return {"", "the system gave no random bytes for the device secret"};
  std::string secret;
  for (unsigned char b : bytes) secret += fmt::format("{:02x}", b);
  store.SetString(kDeviceSecretKey, secret);
  if (!store.Save()) return {secret, fmt::format("settings key \"{}\" could not be saved", kDeviceSecretKey)};
  return {secret, ""};
}

}  // namespace ef::net
