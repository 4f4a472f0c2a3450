#pragma once
// Device tokens in the desktop's Secret Service (libsecret). The tokens never
// touch a plain file; without a reachable Secret Service the vault reports
// itself unavailable and nothing is stored.

#include <string>

namespace qz {

// What a lookup learnt from the vault.
enum class VaultAnswer : unsigned char {
    Found,   // the entry is there
    None,    // the vault answered that there is no such entry
    Failed,  // the vault is unavailable or every call failed: nothing is known
};

class CredentialVault {
public:
    // Probes the Secret Service once (a lookup of an item that cannot exist).
    CredentialVault();

    bool available() const { return available_; }

    // Entries are keyed by the game server (host[:port]) and the lower-case
    // user name. Each call returns false / empty when the vault is unavailable
    // or the Secret Service refused.
    bool store(const std::string& server, const std::string& user, const std::string& token);
    // `answer` (when given) tells a definite "none" from a vault that could
    // not be asked.
    std::string lookup(const std::string& server, const std::string& user, VaultAnswer* answer = nullptr);
    bool remove(const std::string& server, const std::string& user);

private:
    bool available_ = false;
};

// "host[:port]" of a base URL ("https://jogo.example:8443/x" -> "jogo.example:8443").
std::string vaultServerKey(const std::string& serverUrl);

}  // namespace qz
