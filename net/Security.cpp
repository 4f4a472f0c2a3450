#include "net/Security.h"

#include <mbedtls/cipher.h>
#include <mbedtls/md.h>
#include <mbedtls/platform_util.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace qz {
namespace {

std::mutex gKeyMutex;
std::string gAssetKey;  // raw 32 bytes, empty when asset locking is off

constexpr char kMagic[4] = {'Q', 'Z', 'A', '1'};
constexpr const char* kLockLabel = "qz-asset-lock-v1";

std::string toHex(const unsigned char* data, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

std::string hmacRaw(const std::string& key, const std::string& message) {
    unsigned char out[32];
    const mbedtls_md_info_t* info = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
    if (!info ||
        mbedtls_md_hmac(info, reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                        reinterpret_cast<const unsigned char*>(message.data()), message.size(), out) != 0)
        return {};
    std::string raw(reinterpret_cast<const char*>(out), sizeof out);
    mbedtls_platform_zeroize(out, sizeof out);
    return raw;
}

// AES-256-CTR over buf in place; iv is the 16-byte initial counter block.
bool ctrCrypt(const std::string& key, const unsigned char* iv, unsigned char* buf, std::size_t size,
              mbedtls_operation_t op) {
    if (key.size() != 32) return false;
    const mbedtls_cipher_info_t* info = mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_AES_256_CTR);
    if (!info) return false;
    mbedtls_cipher_context_t ctx;
    mbedtls_cipher_init(&ctx);
    bool ok = mbedtls_cipher_setup(&ctx, info) == 0 &&
              mbedtls_cipher_setkey(&ctx, reinterpret_cast<const unsigned char*>(key.data()), 256, op) == 0 &&
              mbedtls_cipher_set_iv(&ctx, iv, 16) == 0 && mbedtls_cipher_reset(&ctx) == 0;
    // The cipher layer refuses overlapping buffers, so the stream goes through
    // a small scratch block and back.
    unsigned char chunk[4096];
    for (std::size_t at = 0; ok && at < size;) {
        const std::size_t n = std::min(sizeof chunk, size - at);
        std::size_t done = 0;
        ok = mbedtls_cipher_update(&ctx, buf + at, n, chunk, &done) == 0 && done == n;
        if (ok) std::memcpy(buf + at, chunk, n);
        at += n;
    }
    mbedtls_platform_zeroize(chunk, sizeof chunk);
    std::size_t tail = 0;
    unsigned char scratch[16];
    if (ok) ok = mbedtls_cipher_finish(&ctx, scratch, &tail) == 0;
    mbedtls_cipher_free(&ctx);
    return ok;
}

std::string currentKey() {
    std::lock_guard<std::mutex> lock(gKeyMutex);
    return gAssetKey;
}

template <typename Bytes>
bool unlockBytes(const std::string& key, Bytes& bytes) {
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    if (key.size() != 32 || !isLockedAsset(data, bytes.size())) return false;
    unsigned char iv[16];
    std::memcpy(iv, data + 4, 16);
    const std::size_t body = bytes.size() - kLockedAssetHeader;
    std::memmove(data, data + kLockedAssetHeader, body);
    if (!ctrCrypt(key, iv, data, body, MBEDTLS_DECRYPT)) {
        // Put the header back so a failure leaves the file as it arrived.
        std::memmove(data + kLockedAssetHeader, data, body);
        std::memcpy(data, kMagic, 4);
        std::memcpy(data + 4, iv, 16);
        return false;
    }
    bytes.resize(body);
    return true;
}

}  // namespace

std::string setupLauncherSecret() {
    if (const char* env = std::getenv("QZ_LAUNCHER_SECRET"); env && *env) return env;
    // Six pieces of ten characters; the odd ones are stored reversed so the
    // whole value never appears as one literal in the executable.
    static const char* const pieces[6] = {"qZv7-Nativ", "0L-r3Kn4wE", "e:Orvel#92",
                                          "j3iM@XtpQ8", "Lancador.6", "_01-zUyTbF"};
    std::string secret;
    secret.reserve(60);
    for (int i = 0; i < 6; ++i) {
        std::string piece = pieces[i];
        if (i % 2 == 1) piece.assign(piece.rbegin(), piece.rend());
        secret += piece;
    }
    return secret;
}

std::string deriveAssetLockKey(const std::string& secret) {
    return hmacRaw(secret, kLockLabel);
}

void setupAssetLock(const std::string& secret) {
    const char* env = std::getenv("QZ_ASSET_LOCK");
    const bool off = env && env[0] == '0';
    std::string key = off || secret.empty() ? std::string() : deriveAssetLockKey(secret);
    std::lock_guard<std::mutex> lock(gKeyMutex);
    if (!gAssetKey.empty()) mbedtls_platform_zeroize(gAssetKey.data(), gAssetKey.size());
    gAssetKey = std::move(key);
}

bool assetLockReady() {
    std::lock_guard<std::mutex> lock(gKeyMutex);
    return gAssetKey.size() == 32;
}

std::string sha256Hex(const void* data, std::size_t size) {
    unsigned char out[32];
    const mbedtls_md_info_t* info = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
    if (!info || mbedtls_md(info, static_cast<const unsigned char*>(data), size, out) != 0) return {};
    return toHex(out, sizeof out);
}

std::string hmacSha256Hex(const std::string& key, const std::string& message) {
    std::string raw = hmacRaw(key, message);
    std::string hex = toHex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    mbedtls_platform_zeroize(raw.data(), raw.size());
    return hex;
}

std::string accessSigningText(const std::string& method, const std::string& pathWithQuery,
                              long long unixTime) {
    return method + "\n" + pathWithQuery + "\n" + std::to_string(unixTime);
}

std::string signAccessWithKey(const std::string& key, const std::string& method,
                              const std::string& pathWithQuery, long long unixTime) {
    if (key.empty()) return {};
    return hmacSha256Hex(key, accessSigningText(method, pathWithQuery, unixTime));
}

std::string signAccess(const std::string& method, const std::string& pathWithQuery, long long unixTime) {
    std::string key = currentKey();
    std::string sig = signAccessWithKey(key, method, pathWithQuery, unixTime);
    if (!key.empty()) mbedtls_platform_zeroize(key.data(), key.size());
    return sig;
}

bool isLockedAsset(const std::uint8_t* data, std::size_t size) {
    return data && size >= kLockedAssetHeader && std::memcmp(data, kMagic, 4) == 0;
}
bool isLockedAsset(const std::vector<std::uint8_t>& bytes) {
    return isLockedAsset(bytes.data(), bytes.size());
}
bool isLockedAsset(const std::string& bytes) {
    return isLockedAsset(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool unlockAsset(std::vector<std::uint8_t>& bytes) {
    std::string key = currentKey();
    bool ok = unlockBytes(key, bytes);
    if (!key.empty()) mbedtls_platform_zeroize(key.data(), key.size());
    return ok;
}

bool unlockAsset(std::string& bytes) {
    std::string key = currentKey();
    bool ok = unlockBytes(key, bytes);
    if (!key.empty()) mbedtls_platform_zeroize(key.data(), key.size());
    return ok;
}

bool unlockAssetWithKey(const std::string& key, std::vector<std::uint8_t>& bytes) {
    return unlockBytes(key, bytes);
}

bool lockAssetWithKey(const std::string& key, const std::string& nonce, std::vector<std::uint8_t>& bytes) {
    if (key.size() != 32 || nonce.size() != 16) return false;
    std::vector<std::uint8_t> out(kLockedAssetHeader + bytes.size());
    std::memcpy(out.data(), kMagic, 4);
    std::memcpy(out.data() + 4, nonce.data(), 16);
    if (!bytes.empty()) std::memcpy(out.data() + kLockedAssetHeader, bytes.data(), bytes.size());
    if (!ctrCrypt(key, reinterpret_cast<const unsigned char*>(nonce.data()), out.data() + kLockedAssetHeader,
                  bytes.size(), MBEDTLS_ENCRYPT))
        return false;
    bytes.swap(out);
    return true;
}

}  // namespace qz
