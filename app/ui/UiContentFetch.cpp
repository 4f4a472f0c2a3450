/*
 * Gets the bytes of an interface image by its key, from the disk copy when there is one and
 * otherwise over HTTP, then unlocks them if they are locked. The image store reaches it through
 * three callbacks that share one fetcher. A fetch records whether its bytes came from disk and
 * whether the server lacked the file, and the later questions about a refused or missing picture
 * read those records. One mutex guards the idle clients and another the records; neither is held
 * during a download or disk access.
 */
#include "app/ui/UiContentFetch.h"

#include <SDL.h>

#include "app/ui/UiImages.h"
#include "net/AccessSigning.h"
#include "net/HttpClient.h"
#include "net/Security.h"

namespace qz {

namespace {

constexpr int kTimeoutMs = 20000;
// More idle clients than the file pool has threads are never needed.
constexpr std::size_t kMaxIdleClients = 4;

// Both "/data" and "/data/" give "/data/interface/". An empty directory stays empty, which keeps
// the disk copy off.
std::string cacheDirFor(const std::string& cacheDir) {
    if (cacheDir.empty()) return {};
    return (cacheDir.back() == '/' ? cacheDir : cacheDir + "/") + "interface/";
}

}  // namespace

UiContentFetch::UiContentFetch(std::string baseUrl, const std::string& cacheDir)
    : baseUrl_(std::move(baseUrl)), cache_(cacheDirFor(cacheDir)) {
    // A non-empty QZ_CDN environment variable wins over the address passed in. It is read before
    // any client exists, because a client takes the address when it is made.
    if (const char* cdn = SDL_getenv("QZ_CDN"); cdn && *cdn) baseUrl_ = cdn;
}

UiContentFetch::~UiContentFetch() = default;

std::unique_ptr<HttpClient> UiContentFetch::takeClient() {
    {
        std::lock_guard<std::mutex> lock(clientsMutex_);
        if (!idleClients_.empty()) {
            std::unique_ptr<HttpClient> client = std::move(idleClients_.back());
            idleClients_.pop_back();
            return client;
        }
    }
    // Built outside the lock, so other fetches can borrow or return clients meanwhile. Each client
    // is given the same abort flag.
    auto client = std::make_unique<HttpClient>(baseUrl_);
    client->setAbortFlag(&abort_);
    enableAccessSigning(*client);
    return client;
}

void UiContentFetch::giveBack(std::unique_ptr<HttpClient> client) {
    std::lock_guard<std::mutex> lock(clientsMutex_);
    // With four already idle, a fifth client is not stored and is destroyed when the parameter
    // goes out of scope.
    if (idleClients_.size() < kMaxIdleClients) idleClients_.push_back(std::move(client));
}

namespace {

// The request target of an interface image key: the colour filter is applied
// after decoding and never reaches the server. Empty for no target.
std::string targetOf(const std::string& key) {
    // "icon/a.png#cf=h90000" becomes "/icon/a.png", so every tint of a picture shares one disk
    // copy and one record.
    std::string target = key.substr(0, key.find('#'));
    if (!target.empty() && target[0] != '/') target.insert(target.begin(), '/');
    return target;
}

}  // namespace

bool UiContentFetch::dropRefusedCopy(const std::string& key) {
    const std::string target = targetOf(key);
    {
        std::lock_guard<std::mutex> lock(fromDiskMutex_);
        // The erase both tests and clears the record, so a second refusal answers false unless
        // another fetch was served from disk in between.
        if (target.empty() || !fromDisk_.erase(target)) return false;
    }
    SDL_Log("UI: imagem recusada no disco %s, baixando de novo", target.c_str());
    cache_.remove(target);
    return true;
}

bool UiContentFetch::answeredMissing(const std::string& key) {
    const std::string target = targetOf(key);
    std::lock_guard<std::mutex> lock(fromDiskMutex_);
    return missing_.count(target) > 0;
}

bool UiContentFetch::fetch(const std::string& key, std::vector<std::uint8_t>& bytes) {
    if (abort_) return false;
    const std::string target = targetOf(key);
    if (target.empty()) return false;
    // The copy on disk is kept as it came from the server (still locked when
    // it was), like the asset cache does.
    const bool onDisk = cache_.enabled() && cache_.read(target, bytes) && !bytes.empty();
    {
        std::lock_guard<std::mutex> lock(fromDiskMutex_);
        if (onDisk) fromDisk_.insert(target);
        else fromDisk_.erase(target);
    }
    if (!onDisk) {
        std::unique_ptr<HttpClient> http = takeClient();
        HttpResponse r = http->get(target, kTimeoutMs);
        giveBack(std::move(http));
        {
            std::lock_guard<std::mutex> lock(fromDiskMutex_);
            // Any other answer clears the record: a timeout or a 500 does not count as a missing
            // file.
            if (r.status == 404 || r.status == 410) missing_.insert(target);
            else missing_.erase(target);
        }
        if (r.status != 200) {
            if (!abort_) {
                if (r.status == 0) SDL_Log("UI: %s falhou: %s", target.c_str(), r.error.c_str());
                else SDL_Log("UI: %s falhou (HTTP %d)", target.c_str(), r.status);
            }
            return false;
        }
        bytes.assign(r.body.begin(), r.body.end());
        // An empty 200 answer is not stored, and the last line of this method reports it as a
        // failure.
        if (cache_.enabled() && !bytes.empty()) cache_.write(target, bytes.data(), bytes.size());
    }
    // Applies to both sources, since a disk copy may still be locked. On failure the bytes are
    // cleared so that the caller is not left with locked content.
    if (isLockedAsset(bytes) && !unlockAsset(bytes)) {
        SDL_Log("ASSET: %s protegido e sem chave para abrir", target.c_str());
        bytes.clear();
        return false;
    }
    return !bytes.empty();
}

std::shared_ptr<UiContentFetch> UiContentFetch::install(UiImageStore& store, const std::string& baseUrl,
                                                        const std::string& cacheDir) {
    auto fetch = std::make_shared<UiContentFetch>(baseUrl, cacheDir);
    store.setFetcher([fetch](const std::string& key, std::vector<std::uint8_t>& bytes) {
        return fetch->fetch(key, bytes);
    });
    store.setFetchRefused([fetch](const std::string& key) { return fetch->dropRefusedCopy(key); });
    store.setFetchMissing([fetch](const std::string& key) { return fetch->answeredMissing(key); });
    return fetch;
}

void UiContentFetch::uninstall(UiImageStore& store, const std::shared_ptr<UiContentFetch>& fetch) {
    // Clearing the callbacks does not reach a fetch already running, so the flag is raised first.
    if (fetch) fetch->abort();
    store.setFetcher(nullptr);
    store.setFetchRefused(nullptr);
    store.setFetchMissing(nullptr);
}

}  // namespace qz
