#pragma once
// Accounts remembered on this device: the list file "contas.json" and the
// device id "aparelho.txt" in the cache directory, with the device tokens in
// the credential vault only (never in a file).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qz {

class CredentialVault;

struct SavedAccount {
    std::string username;
    std::string charName;
    std::string charClass;
    int level = 0;
    std::int64_t lastUsed = 0;  // unix seconds
    bool hasToken = false;      // a device token for it sits in the vault
};

class SavedAccounts {
public:
    SavedAccounts();
    ~SavedAccounts();

    // Binds the store to the cache directory and the server URL, reads (or
    // creates) the device id and the account list, and logs
    // "Contas salvas: %zu (cofre %s)". A file that cannot be used is set
    // aside (util/Files.h) before a new one is written in its place; a list
    // with some unusable entries or members keeps the rest and is written
    // back at once without them.
    void open(const std::string& directory, const std::string& serverUrl);

    const std::string& deviceId() const { return deviceId_; }
    const std::vector<SavedAccount>& accounts() const { return accounts_; }
    bool vaultAvailable() const;

    // User names are compared without case.
    bool contains(const std::string& user) const;
    // Adds or refreshes the account, puts the token into the vault (when it is
    // available and the token not empty), last use = now, and saves the list.
    void remember(const std::string& user, const std::string& token);
    // The saved device token from the vault; empty when none. A definite
    // answer that the vault holds none clears the account's flag (and
    // saves); a vault that cannot be reached leaves it.
    std::string token(const std::string& user);
    // Deletes the vault entry, marks the account as keyless and saves.
    void dropToken(const std::string& user);
    // Last character of the account and last use = now; saves. An empty
    // name or class, or a level of 0 or less, is not known and keeps the
    // saved value.
    void updateCharacter(const std::string& user, const std::string& charName, const std::string& className,
                         int level);
    // Returns the saved token, deletes it from the vault, removes the account
    // and saves.
    std::string take(const std::string& user);

    // File names inside the cache directory.
    static constexpr const char* kListFile = "contas.json";
    static constexpr const char* kDeviceFile = "aparelho.txt";

private:
    SavedAccount* find(const std::string& user);
    const SavedAccount* find(const std::string& user) const;
    // Under a lock on the list file: reads the list as it stands now (other
    // clients on this folder may have saved since), applies `change` (this
    // client's own addition, update or removal) to it, writes the result and
    // keeps it as accounts(). No change writes back what is held here.
    using ListChange = std::function<void(std::vector<SavedAccount>&)>;
    bool save(const ListChange& change = {});

    std::string dir_;
    std::string server_;
    std::string deviceId_;
    std::vector<SavedAccount> accounts_;  // the list as this client last read or wrote it
    std::unique_ptr<CredentialVault> vault_;
};

// Writes `data` to `path` so that a crash at any point leaves either the old
// or the new content: a temporary file beside it, fsync, rename, fsync of the
// directory. Returns false (old file untouched) on any failure.
bool writeFileAtomically(const std::string& path, const std::string& data);

// "agora há pouco" under an hour, "há N hora(s)" under a day, else
// "há N dia(s)"; empty for a time that is not positive.
std::string formatTimeAgo(std::int64_t unixSeconds);

}  // namespace qz
