#pragma once

#include <sodium.h>

#include <array>
#include <string>
#include <string_view>

// How a device proves who it is. It keeps an Ed25519 key pair; its user id is
// the SHA-256 of its public key in hex, so only the holder of the key can use
// that id. On connect the server sends a fresh nonce, and the device answers
// with its public key and a signature over the sign-in context, the nonce and
// the server's region: the secret key never leaves the device, and a signature
// is worth nothing on another connection or another region's server.
// Whoever uses this header links libsodium.

namespace ef::wire {

inline constexpr size_t kSignInNonceBytes = 32;
inline constexpr size_t kPublicKeyBytes = crypto_sign_PUBLICKEYBYTES;
inline constexpr size_t kSignatureBytes = crypto_sign_BYTES;
inline constexpr size_t kKeySeedBytes = crypto_sign_SEEDBYTES;

// Keeps a sign-in signature apart from anything else the key may ever sign.
inline constexpr std::string_view kSignInContext = "emberfrost sign-in 1";

// False when libsodium cannot start (no usable random source).
inline bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

inline const unsigned char* Bytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// What is signed: the context, a zero byte, the nonce (of fixed length), the region code.
inline std::string SignInMessage(const std::string& nonce, const std::string& region) {
  std::string message(kSignInContext);
  message += '\0';
  message += nonce;
  message += region;
  return message;
}

inline std::string ToHex(const std::string& bytes) {
  std::string hex(2 * bytes.size() + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), Bytes(bytes), bytes.size());
  hex.pop_back();
  return hex;
}

// The public id of a key: 64 lower-case hex characters.
inline std::string UserIdOfKey(const std::string& publicKey) {
  std::string digest(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()), Bytes(publicKey), publicKey.size());
  return ToHex(digest);
}

inline bool VerifySignIn(const std::string& publicKey, const std::string& signature, const std::string& nonce,
                         const std::string& region) {
  if (publicKey.size() != kPublicKeyBytes || signature.size() != kSignatureBytes || !SodiumReady())
    return false;
  const std::string message = SignInMessage(nonce, region);
  return crypto_sign_verify_detached(Bytes(signature), Bytes(message), message.size(), Bytes(publicKey)) == 0;
}

// A device's key pair. Only its 32-byte seed needs storing: the rest follows from it.
class SignInKey {
 public:
  SignInKey() = default;
  SignInKey(const SignInKey&) = default;
  SignInKey& operator=(const SignInKey&) = default;
  ~SignInKey() { sodium_memzero(secret_.data(), secret_.size()); }

  // No key (Valid() false) when the seed is not kKeySeedBytes long.
  static SignInKey FromSeed(const std::string& seed) {
    SignInKey key;
    if (seed.size() != kKeySeedBytes || !SodiumReady()) return key;
    std::array<unsigned char, kPublicKeyBytes> publicKey{};
    crypto_sign_seed_keypair(publicKey.data(), key.secret_.data(), Bytes(seed));
    key.publicKey_.assign(publicKey.begin(), publicKey.end());
    key.userId_ = UserIdOfKey(key.publicKey_);
    return key;
  }

  // A new key pair from the system's secure random source; no key when there is none.
  static SignInKey Generate() {
    if (!SodiumReady()) return {};
    std::string seed(kKeySeedBytes, '\0');
    randombytes_buf(seed.data(), seed.size());
    SignInKey key = FromSeed(seed);
    sodium_memzero(seed.data(), seed.size());
    return key;
  }

  bool Valid() const { return !publicKey_.empty(); }
  const std::string& PublicKey() const { return publicKey_; }
  const std::string& UserId() const { return userId_; }

  // The seed, for the device's own store only.
  std::string Seed() const {
    std::string seed(kKeySeedBytes, '\0');
    crypto_sign_ed25519_sk_to_seed(reinterpret_cast<unsigned char*>(seed.data()), secret_.data());
    return seed;
  }

  // The signature that answers a server's nonce; empty without a key.
  std::string Sign(const std::string& nonce, const std::string& region) const {
    if (!Valid()) return "";
    const std::string message = SignInMessage(nonce, region);
    std::string signature(kSignatureBytes, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, Bytes(message),
                         message.size(), secret_.data());
    return signature;
  }

 private:
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_{};
  std::string publicKey_, userId_;
};

}  // namespace ef::wire
