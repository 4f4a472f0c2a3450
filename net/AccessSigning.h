#pragma once
// Signed access to protected content paths: every request of an HttpClient
// gets the time and signature headers (net/Security.h), the server clock of
// each reply corrects the local clock, and a request refused because the
// signed time was off is signed again once.

#include <functional>
#include <string>

namespace qz {

class HttpClient;

// Seconds to add to the local clock to get the server's (learned from the
// server-clock header of any signed client's replies; shared by all).
long long serverClockOffset();
// Records a server-clock header value ("<unix seconds>"); ignores junk.
void noteServerTime(const std::string& headerValue);
// The time used in new signatures: local unix time + offset.
long long signingTime();
// Forgets the learned offset (tests).
void resetServerClock();

// Installs signer, server-clock watcher and re-sign check on `client`.
// Only targets for which `isProtected` returns true are signed (all of them
// when it is empty). Does nothing to requests while there is no asset-lock key.
void enableAccessSigning(HttpClient& client, std::function<bool(const std::string& target)> isProtected = {});

// A refused reply is re-signed when the server clock differs from the time
// that was signed by more than this.
inline constexpr long long kSignSkewSeconds = 60;

}  // namespace qz
