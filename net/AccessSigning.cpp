/*
 * Keeps one clock offset for the whole process and ties it to an HttpClient through three
 * callbacks. The signer stamps requests with the corrected time, the clock watcher updates the
 * offset from replies, and the re-sign check compares a refusal's server time with the time last
 * signed. The signer and the check share that time, so requests of one client must not overlap.
 */
#include "net/AccessSigning.h"

#include "net/HttpClient.h"
#include "net/Security.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace qz {
namespace {

std::atomic<long long> gOffset{0};

// Leaves out untouched on failure. Blanks after the number are accepted; other trailing text,
// overflow, zero and negative values are refused.
bool parseSeconds(const std::string& text, long long& out) {
    if (text.empty()) return false;
    // strtoll reports overflow through errno but does not clear it on success.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str()) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0' || v <= 0) return false;
    out = v;
    return true;
}

}  // namespace

long long serverClockOffset() {
    return gOffset.load();
}

void noteServerTime(const std::string& headerValue) {
    long long server = 0;
    if (!parseSeconds(headerValue, server)) return;
    // Server 1000 against local 940 stores 60.
    gOffset.store(server - static_cast<long long>(std::time(nullptr)));
}

long long signingTime() {
    return static_cast<long long>(std::time(nullptr)) + gOffset.load();
}

void resetServerClock() {
    gOffset.store(0);
}

void enableAccessSigning(HttpClient& client, std::function<bool(const std::string& target)> isProtected) {
    // The time put into the last signature of this client (one thread per client).
    auto lastSigned = std::make_shared<long long>(0);
    client.setSigner([isProtected, lastSigned](const std::string& method, const std::string& target,
                                               HttpHeaders& headers) {
        *lastSigned = 0;
        if (isProtected && !isProtected(target)) return;
        const long long when = signingTime();
        std::string sign = signAccess(method, target, when);
        if (sign.empty()) return;  // no asset-lock key
        for (auto it = headers.begin(); it != headers.end();) {
            // A re-sent request replaces its old signature.
            if (findHttpHeader({*it}, kSignHeader) || findHttpHeader({*it}, kSignTimeHeader))
                it = headers.erase(it);
            else
                ++it;
        }
        headers.emplace_back(kSignTimeHeader, std::to_string(when));
        headers.emplace_back(kSignHeader, sign);
        *lastSigned = when;
    });
    client.setServerClock(kServerTimeHeader, [](const std::string& value) { noteServerTime(value); });
    client.setResignCheck([lastSigned](const HttpResponse& reply) {
        // Zero means that the last request went out unsigned, so signing again could not help.
        if (*lastSigned == 0 || (reply.status != 401 && reply.status != 403)) return false;
        const std::string* clock = reply.header(kServerTimeHeader);
        long long server = 0;
        if (!clock || !parseSeconds(*clock, server)) return false;
        long long skew = server - *lastSigned;
        // Signed at 1000, a server time of 1061 asks for a new signature; 1060 does not.
        return skew > kSignSkewSeconds || skew < -kSignSkewSeconds;
    });
}

}  // namespace qz
