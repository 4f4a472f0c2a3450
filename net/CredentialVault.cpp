#include "net/CredentialVault.h"

#include <SDL.h>
#include <libsecret/secret.h>

#include <algorithm>
#include <cctype>

#include "net/AsciiCase.h"

namespace qz {
namespace {

const SecretSchema* tokenSchema() {
    static const SecretSchema schema = {"com.quorvane.native.DeviceToken",
                                        SECRET_SCHEMA_NONE,
                                        {
                                            {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        },
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// The Secret Service's messages never contain the secret; only the domain and
// the message text are logged.
void logError(const char* what, GError* error) {
    if (!error) return;
    SDL_Log("Cofre: %s falhou (%s)", what, error->message ? error->message : "?");
    g_error_free(error);
}

// Tries of one vault call that failed (see CredentialVault::store).
constexpr int kVaultTries = 4;

}  // namespace

std::string vaultServerKey(const std::string& serverUrl) {
    std::string rest = serverUrl;
    if (auto p = rest.find("://"); p != std::string::npos) rest = rest.substr(p + 3);
    if (auto p = rest.find_first_of("/?#"); p != std::string::npos) rest = rest.substr(0, p);
    if (auto p = rest.rfind('@'); p != std::string::npos) rest = rest.substr(p + 1);
    return asciiLower(rest);
}

CredentialVault::CredentialVault() {
    GError* error = nullptr;
    gchar* found =
        secret_password_lookup_sync(tokenSchema(), nullptr, &error, "server", "-", "username", "-", nullptr);
    if (found) secret_password_free(found);
    if (error) {
        SDL_Log("Cofre: Secret Service indisponivel (%s)", error->message ? error->message : "?");
        g_error_free(error);
        available_ = false;
    } else {
        available_ = true;
    }
}

bool CredentialVault::store(const std::string& server, const std::string& user, const std::string& token) {
    if (!available_ || token.empty()) return false;
    const std::string label = "Quorvane (" + user + ")";
    // gnome-keyring reloads a keyring whose file changed on disk (its own
    // writes included), and a call landing in that moment finds no
    // collection. Storing the same attributes again only replaces the item,
    // so a few short retries keep the player's token.
    for (int attempt = 0; attempt < kVaultTries; ++attempt) {
        if (attempt > 0) SDL_Delay(40u * static_cast<Uint32>(attempt));
        GError* error = nullptr;
        gboolean ok = secret_password_store_sync(tokenSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                 token.c_str(), nullptr, &error, "server", server.c_str(),
                                                 "username", asciiLower(user).c_str(), nullptr);
        if (error) {
            logError("gravar", error);
            continue;
        }
        if (ok) return true;
        SDL_Log("Cofre: gravar nao confirmado (tentativa %d)", attempt + 1);
    }
    return false;
}

std::string CredentialVault::lookup(const std::string& server, const std::string& user, VaultAnswer* answer) {
    VaultAnswer ignored = VaultAnswer::Failed;
    VaultAnswer& result = answer ? *answer : ignored;
    result = VaultAnswer::Failed;
    if (!available_) return {};
    for (int attempt = 0; attempt < kVaultTries; ++attempt) {
        if (attempt > 0) SDL_Delay(40u * static_cast<Uint32>(attempt));
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(tokenSchema(), nullptr, &error, "server", server.c_str(),
                                                   "username", asciiLower(user).c_str(), nullptr);
        if (error) {
            logError("ler", error);
            if (found) secret_password_free(found);
            continue;  // a failed call is not an answer: ask once more
        }
        if (!found) {
            result = VaultAnswer::None;
            return {};
        }
        std::string token = found;
        secret_password_free(found);  // wipes the copy libsecret made
        result = VaultAnswer::Found;
        return token;
    }
    return {};
}

bool CredentialVault::remove(const std::string& server, const std::string& user) {
    if (!available_) return false;
    // A token that should be gone must not stay behind after one failed call.
    for (int attempt = 0; attempt < kVaultTries; ++attempt) {
        if (attempt > 0) SDL_Delay(40u * static_cast<Uint32>(attempt));
        GError* error = nullptr;
        gboolean removed = secret_password_clear_sync(tokenSchema(), nullptr, &error, "server", server.c_str(),
                                                      "username", asciiLower(user).c_str(), nullptr);
        if (error) {
            logError("apagar", error);
            continue;
        }
        return removed;
    }
    return false;
}

}  // namespace qz
