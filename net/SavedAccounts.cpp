#include "net/SavedAccounts.h"

#include "net/AsciiCase.h"
#include "net/CredentialVault.h"
#include "util/Json.h"

#include <SDL.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

namespace qz {
namespace {

bool sameUser(const std::string& a, const std::string& b) {
    return asciiLower(a) == asciiLower(b);
}

std::int64_t nowSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string joinPath(const std::string& dir, const char* name) {
    if (dir.empty()) return name;
    char last = dir.back();
    return (last == '/' || last == '\\') ? dir + name : dir + "/" + name;
}

bool validDeviceId(const std::string& id) {
    if (id.size() < 8 || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

std::string newDeviceId() {
    std::random_device rd;
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id.push_back(digits[rd() & 15]);
    return id;
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& data) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = ".";
    if (auto p = path.find_last_of('/'); p != std::string::npos) dir = p == 0 ? "/" : path.substr(0, p);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string formatTimeAgo(std::int64_t unixSeconds) {
    if (unixSeconds <= 0) return {};
    std::int64_t age = nowSeconds() - unixSeconds;
    if (age < 3600) return "agora há pouco";
    if (age < 86400) {
        std::int64_t h = age / 3600;
        return "há " + std::to_string(h) + (h == 1 ? " hora" : " horas");
    }
    std::int64_t d = age / 86400;
    return "há " + std::to_string(d) + (d == 1 ? " dia" : " dias");
}

SavedAccounts::SavedAccounts() = default;
SavedAccounts::~SavedAccounts() = default;

bool SavedAccounts::vaultAvailable() const {
    return vault_ && vault_->available();
}

void SavedAccounts::open(const std::string& directory, const std::string& serverUrl) {
    dir_ = directory;
    server_ = vaultServerKey(serverUrl);
    if (!vault_) vault_ = std::make_unique<CredentialVault>();
    accounts_.clear();

    const std::string devicePath = joinPath(dir_, kDeviceFile);
    std::string text;
    deviceId_.clear();
    if (readFile(devicePath, text)) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        if (validDeviceId(text))
            deviceId_ = text;
        else
            SDL_Log("Contas salvas: %s invalido, gerando outro", kDeviceFile);
    }
    if (deviceId_.empty()) {
        deviceId_ = newDeviceId();
        if (!writeFileAtomically(devicePath, deviceId_))
            SDL_Log("Contas salvas: nao foi possivel gravar %s", kDeviceFile);
    }

    if (readFile(joinPath(dir_, kListFile), text)) {
        std::string why;
        nlohmann::json doc = jsonParse(text, &why);
        if (!doc.is_array()) {
            SDL_Log("Contas salvas: %s invalido (%s), ignorado", kListFile,
                    doc.is_discarded() ? why.c_str() : "nao e uma lista");
        } else {
            for (const auto& e : doc) {
                if (!e.is_object() || !e.contains("username") || !e["username"].is_string()) continue;
                SavedAccount a;
                a.username = e["username"].get<std::string>();
                if (a.username.empty() || contains(a.username)) continue;
                a.charName = e.value("charName", std::string());
                a.charClass = e.value("charClass", std::string());
                if (e.contains("level") && e["level"].is_number()) a.level = e["level"].get<int>();
                if (e.contains("lastUsed") && e["lastUsed"].is_number())
                    a.lastUsed = e["lastUsed"].get<std::int64_t>();
                if (e.contains("hasToken") && e["hasToken"].is_boolean())
                    a.hasToken = e["hasToken"].get<bool>();
                // A flag without a reachable vault cannot be honoured.
                if (!vault_->available()) a.hasToken = false;
                accounts_.push_back(std::move(a));
            }
        }
    }
    SDL_Log("Contas salvas: %zu (cofre %s)", accounts_.size(), vault_->available() ? "ok" : "indisponivel");
}

SavedAccount* SavedAccounts::find(const std::string& user) {
    for (auto& a : accounts_)
        if (sameUser(a.username, user)) return &a;
    return nullptr;
}

const SavedAccount* SavedAccounts::find(const std::string& user) const {
    for (const auto& a : accounts_)
        if (sameUser(a.username, user)) return &a;
    return nullptr;
}

bool SavedAccounts::contains(const std::string& user) const {
    return find(user) != nullptr;
}

bool SavedAccounts::save() const {
    if (dir_.empty()) return false;
    nlohmann::json doc = nlohmann::json::array();
    for (const auto& a : accounts_) {
        doc.push_back({{"username", a.username},
                       {"charName", a.charName},
                       {"charClass", a.charClass},
                       {"level", a.level},
                       {"lastUsed", a.lastUsed},
                       {"hasToken", a.hasToken}});
    }
    if (!writeFileAtomically(joinPath(dir_, kListFile), doc.dump(1))) {
        SDL_Log("Contas salvas: nao foi possivel gravar %s", kListFile);
        return false;
    }
    return true;
}

void SavedAccounts::remember(const std::string& user, const std::string& token) {
    if (user.empty()) return;
    SavedAccount* a = find(user);
    if (!a) {
        accounts_.push_back(SavedAccount{});
        a = &accounts_.back();
        a->username = user;
    }
    bool stored = vault_ && !token.empty() && vault_->store(server_, user, token);
    // A new token replaces the old one; without one the old key stays valid.
    if (stored) a->hasToken = true;
    a->lastUsed = nowSeconds();
    save();
}

std::string SavedAccounts::token(const std::string& user) const {
    const SavedAccount* a = find(user);
    if (!a || !vault_) return {};
    return vault_->lookup(server_, a->username);
}

void SavedAccounts::dropToken(const std::string& user) {
    if (vault_) vault_->remove(server_, user);
    if (SavedAccount* a = find(user)) a->hasToken = false;
    save();
}

void SavedAccounts::updateCharacter(const std::string& user, const std::string& charName,
                                    const std::string& className, int level) {
    SavedAccount* a = find(user);
    if (!a) return;
    a->charName = charName;
    a->charClass = className;
    a->level = level;
    a->lastUsed = nowSeconds();
    save();
}

std::string SavedAccounts::take(const std::string& user) {
    std::string saved;
    if (vault_) {
        saved = vault_->lookup(server_, user);
        vault_->remove(server_, user);
    }
    auto it = std::remove_if(accounts_.begin(), accounts_.end(),
                             [&](const SavedAccount& a) { return sameUser(a.username, user); });
    accounts_.erase(it, accounts_.end());
    save();
    return saved;
}

}  // namespace qz
