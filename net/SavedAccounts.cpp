#include "net/SavedAccounts.h"

#include "net/AsciiCase.h"
#include "net/CredentialVault.h"
#include "util/Files.h"
#include "util/Json.h"

#include <SDL.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>

namespace qz {
namespace {

bool sameUser(const std::string& a, const std::string& b) {
    return asciiLower(a) == asciiLower(b);
}

std::int64_t nowSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

using json = nlohmann::json;

// Far more than the files ever hold; a larger one is not ours.
constexpr std::size_t kMaxDeviceFileBytes = 4096;
constexpr std::size_t kMaxListFileBytes = std::size_t{4} << 20;

std::string joinPath(const std::string& dir, const char* name) {
    if (dir.empty()) return name;
    char last = dir.back();
    return (last == '/' || last == '\\') ? dir + name : dir + "/" + name;
}

bool validDeviceId(const std::string& id) {
    if (id.size() < 8 || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

// The device id kept in the device file; empty when there is none to use.
// Whatever unusable stood there is set aside first, so a new id never
// replaces it.
std::string readDeviceId(const std::string& path, const char* name) {
    std::string text;
    const FileRead got = readRegularFile(path, text, {.maxBytes = kMaxDeviceFileBytes});
    if (got.status == FileReadStatus::Missing) return {};
    std::string why = got.reason;
    if (got.ok()) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        if (validDeviceId(text)) return text;
        why = "id de aparelho invalido";
    }
    SDL_Log("Contas salvas: %s invalido (%s), gerando outro", name, why.c_str());
    setFileAside(path, why);
    return {};
}

// Readers of one member of a list entry. A member that is missing gives the
// empty value; one of another type (null included) or out of range gives it
// too, and counts as damage: the file then held something the list cannot
// keep.
std::string textMember(const json& entry, std::string_view key, int& damage) {
    const json* v = jsonFind(entry, key);
    if (!v) return {};
    if (!v->is_string()) {
        ++damage;
        return {};
    }
    return jsonAsString(*v);
}

// A whole number in [0, most].
std::int64_t countMember(const json& entry, std::string_view key, std::int64_t most, int& damage) {
    const json* v = jsonFind(entry, key);
    if (!v) return 0;
    const std::int64_t n = jsonAsInt64(*v, -1);  // saturated; not a number -> -1
    if (!v->is_number() || n < 0 || n > most || jsonAsDouble(*v) != static_cast<double>(n)) {
        ++damage;
        return 0;
    }
    return n;
}

bool flagMember(const json& entry, std::string_view key, int& damage) {
    const json* v = jsonFind(entry, key);
    if (!v) return false;
    if (!v->is_boolean()) {
        ++damage;
        return false;
    }
    return jsonAsBool(*v);
}

enum class ListState : std::uint8_t {
    Absent,    // no list file
    Whole,     // every entry read as written
    Damaged,   // read, but entries or members had to be left out
    Unusable,  // not readable, not JSON, or not a list
};

// Reads the list file into `out` (which the caller emptied). `why` says
// what was wrong, for the log line.
ListState readAccountList(const std::string& path, std::vector<SavedAccount>& out, std::string& why) {
    std::string text;
    const FileRead got = readRegularFile(path, text, {.maxBytes = kMaxListFileBytes});
    if (got.status == FileReadStatus::Missing) return ListState::Absent;
    if (!got.ok()) {
        why = got.reason;
        return ListState::Unusable;
    }
    std::string error;
    const json doc = jsonParse(text, &error);
    if (doc.is_discarded() || !doc.is_array()) {
        why = doc.is_discarded() ? (error.empty() ? "JSON invalido" : error) : "nao e uma lista";
        return ListState::Unusable;
    }
    int damage = 0;
    for (const json& e : doc) {
        SavedAccount a;
        a.username = textMember(e, "username", damage);
        const bool taken =
            std::any_of(out.begin(), out.end(), [&](const SavedAccount& b) { return sameUser(b.username, a.username); });
        if (!e.is_object() || a.username.empty() || taken) {
            ++damage;
            continue;
        }
        a.charName = textMember(e, "charName", damage);
        a.charClass = textMember(e, "charClass", damage);
        a.level = static_cast<int>(countMember(e, "level", std::numeric_limits<int>::max(), damage));
        a.lastUsed = countMember(e, "lastUsed", std::numeric_limits<std::int64_t>::max(), damage);
        // Kept as written even while the vault cannot be reached: the token
        // is still there for when it can.
        a.hasToken = flagMember(e, "hasToken", damage);
        out.push_back(std::move(a));
    }
    if (damage == 0) return ListState::Whole;
    why = std::to_string(damage) + (damage == 1 ? " entrada ou campo invalido" : " entradas ou campos invalidos");
    return ListState::Damaged;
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
    // A name of its own per write: two clients on one data folder, or two
    // saves of one, never write into each other's temporary file.
    static std::atomic<unsigned> serial{0};
    const std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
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
    deviceId_ = readDeviceId(devicePath, kDeviceFile);
    if (deviceId_.empty()) {
        deviceId_ = newDeviceId();
        if (!writeFileAtomically(devicePath, deviceId_))
            SDL_Log("Contas salvas: nao foi possivel gravar %s", kDeviceFile);
    }

    // A list that could not be read whole is kept under another name before
    // anything is written in its place; what could be read is written back
    // at once.
    const std::string listPath = joinPath(dir_, kListFile);
    std::string why;
    const ListState list = readAccountList(listPath, accounts_, why);
    if (list == ListState::Unusable) {
        SDL_Log("Contas salvas: %s invalido (%s), ignorado", kListFile, why.c_str());
        setFileAside(listPath, why);
    } else if (list == ListState::Damaged) {
        SDL_Log("Contas salvas: %s invalido (%s), o resto foi mantido", kListFile, why.c_str());
        if (!setFileAside(listPath, why).empty()) save();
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

namespace {

// Held from the read of the list on disk to the rename of the new one, so
// that another client's save falls wholly before or after this one.
class ListLock {
public:
    explicit ListLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~ListLock() {
        if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
    }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

private:
    int fd_;
};

}  // namespace

namespace {

SavedAccount* findIn(std::vector<SavedAccount>& list, const std::string& user) {
    for (auto& a : list)
        if (sameUser(a.username, user)) return &a;
    return nullptr;
}

}  // namespace

bool SavedAccounts::save(const ListChange& change) {
    if (dir_.empty()) {
        if (change) change(accounts_);
        return false;
    }
    const std::string listPath = joinPath(dir_, kListFile);
    const ListLock lock(listPath + ".lock");
    std::vector<SavedAccount> list;
    std::string why;
    const ListState state = readAccountList(listPath, list, why);
    bool writable = true;
    if (state == ListState::Unusable || state == ListState::Damaged) {
        // Spoilt since this client read it: kept aside, as at the start,
        // before a new list takes its place.
        SDL_Log("Contas salvas: %s invalido (%s) ao gravar", kListFile, why.c_str());
        writable = !setFileAside(listPath, why).empty();
    }
    // With no list on disk (none yet, or one set aside) this client's own is
    // the one the change applies to.
    if (state == ListState::Absent || state == ListState::Unusable) list = accounts_;
    if (change) change(list);
    // Held even when it could not be written: the player sees what was done,
    // and the next save starts again from whatever the file then holds.
    accounts_ = std::move(list);
    nlohmann::json doc = nlohmann::json::array();
    for (const auto& a : accounts_) {
        doc.push_back({{"username", a.username},
                       {"charName", a.charName},
                       {"charClass", a.charClass},
                       {"level", a.level},
                       {"lastUsed", a.lastUsed},
                       {"hasToken", a.hasToken}});
    }
    if (!writable || !writeFileAtomically(listPath, doc.dump(1))) {
        SDL_Log("Contas salvas: nao foi possivel gravar %s", kListFile);
        return false;
    }
    return true;
}

void SavedAccounts::remember(const std::string& user, const std::string& token) {
    if (user.empty()) return;
    // A new token replaces the old one; without one the old key stays valid.
    const bool stored = vault_ && !token.empty() && vault_->store(server_, user, token);
    const std::int64_t now = nowSeconds();
    save([&](std::vector<SavedAccount>& list) {
        SavedAccount* a = findIn(list, user);
        if (!a) {
            list.push_back(SavedAccount{});
            a = &list.back();
            a->username = user;
        }
        if (stored) a->hasToken = true;
        a->lastUsed = now;
    });
}

std::string SavedAccounts::token(const std::string& user) {
    const SavedAccount* a = find(user);
    if (!a || !vault_) return {};
    const std::string name = a->username;
    VaultAnswer answer = VaultAnswer::Failed;
    std::string saved = vault_->lookup(server_, name, &answer);
    // Only the vault's own "none" means the key is gone; a vault that could
    // not be asked keeps the flag for when it is back.
    if (answer == VaultAnswer::None && a->hasToken) {
        save([&](std::vector<SavedAccount>& list) {
            if (SavedAccount* b = findIn(list, name)) b->hasToken = false;
        });
    }
    return saved;
}

void SavedAccounts::dropToken(const std::string& user) {
    if (vault_) vault_->remove(server_, user);
    save([&](std::vector<SavedAccount>& list) {
        if (SavedAccount* a = findIn(list, user)) a->hasToken = false;
    });
}

void SavedAccounts::updateCharacter(const std::string& user, const std::string& charName,
                                    const std::string& className, int level) {
    if (!find(user)) return;
    const std::int64_t now = nowSeconds();
    // An account another client removed meanwhile stays removed.
    save([&](std::vector<SavedAccount>& list) {
        SavedAccount* a = findIn(list, user);
        if (!a) return;
        // A value the caller does not know (a reply without it) keeps the saved one.
        if (!charName.empty()) a->charName = charName;
        if (!className.empty()) a->charClass = className;
        if (level > 0) a->level = level;
        a->lastUsed = now;
    });
}

std::string SavedAccounts::take(const std::string& user) {
    std::string saved;
    if (vault_) {
        saved = vault_->lookup(server_, user);
        vault_->remove(server_, user);
    }
    save([&](std::vector<SavedAccount>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const SavedAccount& a) { return sameUser(a.username, user); }),
                   list.end());
    });
    return saved;
}

}  // namespace qz
