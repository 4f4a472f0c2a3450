#pragma once
// Launcher secret, asset-lock key, request signing and locked-asset decoding.
// Every primitive comes from Mbed TLS; nothing here logs key material.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// The 60-character launcher secret: assembled at run time from pieces so it is
// never one string in the binary; QZ_LAUNCHER_SECRET replaces it.
std::string setupLauncherSecret();

// Derives the asset-lock key from the secret, unless QZ_ASSET_LOCK starts
// with "0" (then any previous key is wiped and locked assets cannot be read).
void setupAssetLock(const std::string& secret);

// True once setupAssetLock has derived a key.
bool assetLockReady();

// Lower-case hex of SHA-256 over the bytes.
std::string sha256Hex(const void* data, std::size_t size);
// Lower-case hex of HMAC-SHA-256.
std::string hmacSha256Hex(const std::string& key, const std::string& message);

// Header names of the signed access scheme for protected content paths.
inline constexpr const char* kSignTimeHeader = "X-Qz-Time";
inline constexpr const char* kSignHeader = "X-Qz-Sign";
inline constexpr const char* kServerTimeHeader = "X-Qz-Server-Time";

// The text that is signed: METHOD, path with query and unix time, one per line.
std::string accessSigningText(const std::string& method, const std::string& pathWithQuery,
                              long long unixTime);
// hex(HMAC-SHA-256(asset-lock key, accessSigningText)); empty without a key.
std::string signAccess(const std::string& method, const std::string& pathWithQuery, long long unixTime);
// Same with an explicit key (used by tests and tools).
std::string signAccessWithKey(const std::string& key, const std::string& method,
                              const std::string& pathWithQuery, long long unixTime);

// Locked assets: the magic "QZA1", a 16-byte nonce, then the AES-256-CTR
// ciphertext under the asset-lock key with the nonce as the initial counter.
inline constexpr std::size_t kLockedAssetHeader = 20;
bool isLockedAsset(const std::uint8_t* data, std::size_t size);
bool isLockedAsset(const std::vector<std::uint8_t>& bytes);
bool isLockedAsset(const std::string& bytes);

// Deciphers a locked asset in place and drops the header. Returns false (and
// leaves the bytes untouched) without a key, without the magic or when short.
bool unlockAsset(std::vector<std::uint8_t>& bytes);
bool unlockAsset(std::string& bytes);

// Builds a locked asset from plain bytes with an explicit key (32 bytes) and
// nonce (16 bytes); for tools and tests. Returns false on a bad key size.
bool lockAssetWithKey(const std::string& key, const std::string& nonce, std::vector<std::uint8_t>& bytes);
// The same inverse with an explicit key.
bool unlockAssetWithKey(const std::string& key, std::vector<std::uint8_t>& bytes);

// Raw 32-byte asset-lock key derived from a secret (HMAC-SHA-256 of the label
// "qz-asset-lock-v1"); exposed so the tests and the fake service agree.
std::string deriveAssetLockKey(const std::string& secret);

}  // namespace qz
