/*
 * Checks hashing, key derivation, request signing, the launcher secret and asset locking against
 * fixed answers and round trips. setupAssetLock takes QZ_ASSET_LOCK into account and leaves shared
 * state that signAccess and unlockAsset rely on, while the WithKey functions get their key from
 * the caller. A test using the shared state therefore sets the environment first and runs the
 * setup after it. EnvGuard restores the variable only, not that state, so each such test runs the
 * setup itself.
 */
#include "net/Security.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Two digits make one byte: "0f0e" gives 15 and 14. Comparing i + 1 with the size drops an odd
// last digit and avoids the wraparound that size() - 1 would have on empty text.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        // The value is copied because a later setenv or unsetenv may invalidate the pointer getenv
        // returned.
        if (const char* v = std::getenv(name)) old_ = v, had_ = true;
    }
    ~EnvGuard() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
    // Tells a variable set to empty text from one that was not set, which old_ alone cannot.
    bool had_ = false;
};

const std::string kTestSecret = "segredo-de-teste";

TEST(SecurityHashes, KnownAnswers) {
    // RFC 4231 test case 2 and the FIPS 180-2 "abc" vector.
    EXPECT_EQ(qz::hmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(qz::sha256Hex("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(SecuritySigning, VectorsMatchTheServerSideComputation) {
    const std::string key = qz::deriveAssetLockKey(kTestSecret);
    ASSERT_EQ(key, fromHex("d5155bb93b1b58685f516a832511c17fdd010f3a3a4d959841cdcb134f9a4964"));
    struct Case {
        const char* method;
        const char* target;
        long long time;
        const char* expected;
    };
    const Case cases[] = {
        {"GET", "/protegido/a.png?v=1", 1700000000,
         "805729d6eacae5ecf2699acce9af8891ca4c9934152c74861c8032009330bb34"},
        {"POST", "/api/assets/batch", 1700000123,
         "4e666ab1dc3ef65b878ba16088060e7801d9967b01c6c9341b60496ce1a5f8bb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qz::signAccessWithKey(key, c.method, c.target, c.time), c.expected) << c.target;
    // The signed text is method, target and decimal time joined by newlines, with none at the end.
    EXPECT_EQ(qz::accessSigningText("GET", "/x?y=1", 5), "GET\n/x?y=1\n5");
}

TEST(SecuritySigning, UsesTheDerivedKeyAndNothingWithoutOne) {
    EnvGuard guard("QZ_ASSET_LOCK");
    unsetenv("QZ_ASSET_LOCK");
    qz::setupAssetLock(kTestSecret);
    ASSERT_TRUE(qz::assetLockReady());
    EXPECT_EQ(qz::signAccess("GET", "/protegido/a.png?v=1", 1700000000),
              "805729d6eacae5ecf2699acce9af8891ca4c9934152c74861c8032009330bb34");
    // With "0" a second setup takes away the key the first one left, and signing then gives an
    // empty string.
    setenv("QZ_ASSET_LOCK", "0", 1);
    qz::setupAssetLock(kTestSecret);
    EXPECT_FALSE(qz::assetLockReady());
    EXPECT_EQ(qz::signAccess("GET", "/x", 1), "");
}

TEST(SecurityLauncherSecret, BuiltInHasSixtyCharactersAndTheSettingReplacesIt) {
    EnvGuard guard("QZ_LAUNCHER_SECRET");
    unsetenv("QZ_LAUNCHER_SECRET");
    const std::string builtIn = qz::setupLauncherSecret();
    EXPECT_EQ(builtIn.size(), 60u);
    EXPECT_EQ(qz::setupLauncherSecret(), builtIn);  // the same every run
    setenv("QZ_LAUNCHER_SECRET", "outro-segredo", 1);
    EXPECT_EQ(qz::setupLauncherSecret(), "outro-segredo");
}

// A round trip would hide a mistake made alike in locking and unlocking; ciphertext from another
// program shows it.
TEST(SecurityLockedAssets, DeciphersWhatOpensslEnciphered) {
    // openssl enc -aes-256-ctr -nosalt -K 0011..eeff0011..eeff -iv 0f0e..00
    const std::string key = fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    const std::string nonce = fromHex("0f0e0d0c0b0a09080706050403020100");
    // Four marker bytes, a 16-byte nonce, then 35 bytes of ciphertext for 35 of text, as counter
    // mode adds no padding. The nonce ends in a zero byte, which joining std::string objects
    // keeps.
    std::vector<std::uint8_t> locked = bytesOf(
        "QZA1" + nonce + fromHex("5acfe682aacf78ef8f80b807c940ca79ae01a6e38118e0e460f5e1b4a0dde4ce54e0ae"));
    ASSERT_TRUE(qz::isLockedAsset(locked));
    ASSERT_TRUE(qz::unlockAssetWithKey(key, locked));
    EXPECT_EQ(std::string(locked.begin(), locked.end()), "Quorvane locked asset test payload.");
}

TEST(SecurityLockedAssets, RoundTripInPlaceWithTheAssetLockKey) {
    EnvGuard guard("QZ_ASSET_LOCK");
    unsetenv("QZ_ASSET_LOCK");
    qz::setupAssetLock(kTestSecret);
    const std::string key = qz::deriveAssetLockKey(kTestSecret);
    // The sizes sit around the 16-byte AES block: nothing, a partial block, one exact block, one
    // byte over, and 256 whole blocks.
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 4096u}) {
        std::vector<std::uint8_t> plain(size);
        for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 3);
        std::vector<std::uint8_t> bytes = plain;
        ASSERT_TRUE(qz::lockAssetWithKey(key, std::string(16, 'n'), bytes));
        EXPECT_EQ(bytes.size(), size + qz::kLockedAssetHeader);
        // Copied while still locked, since the next call deciphers bytes in place; the copy then
        // tries the std::string form.
        std::string asString(bytes.begin(), bytes.end());
        ASSERT_TRUE(qz::unlockAsset(bytes)) << size;
        EXPECT_EQ(bytes, plain) << size;
        ASSERT_TRUE(qz::unlockAsset(asString)) << size;
        EXPECT_EQ(asString, std::string(plain.begin(), plain.end())) << size;
    }
}

TEST(SecurityLockedAssets, LeavesOtherBytesAndKeylessCallsUntouched) {
    EnvGuard guard("QZ_ASSET_LOCK");
    unsetenv("QZ_ASSET_LOCK");
    qz::setupAssetLock(kTestSecret);
    // Empty input, the marker alone, a marker with too little after it for a nonce, and two longer
    // inputs with other first bytes.
    const std::vector<std::vector<std::uint8_t>> notLocked = {
        {},
        bytesOf("QZA1"),
        bytesOf("QZA1short"),
        bytesOf("\x89PNG\r\n\x1a\nxxxxxxxxxxxxxxxxxxxx"),
        bytesOf("QZL1aaaaaaaaaaaaaaaaaaaaaa")};
    for (auto bytes : notLocked) {
        const auto before = bytes;
        EXPECT_FALSE(qz::unlockAsset(bytes));
        EXPECT_EQ(bytes, before);
    }
    std::vector<std::uint8_t> locked = bytesOf("payload");
    ASSERT_TRUE(qz::lockAssetWithKey(qz::deriveAssetLockKey(kTestSecret), std::string(16, 'z'), locked));
    const auto before = locked;
    // These bytes are properly locked, so the refusal below comes from the missing key and not
    // from their form.
    setenv("QZ_ASSET_LOCK", "0", 1);
    qz::setupAssetLock(kTestSecret);
    EXPECT_FALSE(qz::unlockAsset(locked));
    EXPECT_EQ(locked, before);
    EXPECT_FALSE(qz::lockAssetWithKey("short", std::string(16, 'z'), locked));
}

TEST(SecurityLogging, SecretAndKeyNeverReachTheLog) {
    EnvGuard guard("QZ_ASSET_LOCK");
    EnvGuard guard2("QZ_LAUNCHER_SECRET");
    unsetenv("QZ_ASSET_LOCK");
    unsetenv("QZ_LAUNCHER_SECRET");
    // Capture begins before the setup calls so that their log lines are searched too.
    qz::test::LogCapture log;
    const std::string secret = qz::setupLauncherSecret();
    qz::setupAssetLock(secret);
    const std::string key = qz::deriveAssetLockKey(secret);
    std::vector<std::uint8_t> bytes = bytesOf("abc");
    qz::lockAssetWithKey(key, std::string(16, 'q'), bytes);
    qz::unlockAsset(bytes);
    qz::signAccess("GET", "/protegido/x", 1);
    const std::string text = log.all();
    EXPECT_EQ(text.find(secret), std::string::npos);
    // The key itself is raw bytes, so the search is for a printable hex form.
    EXPECT_EQ(text.find(qz::hmacSha256Hex(secret, "qz-asset-lock-v1")), std::string::npos);
}

}  // namespace
