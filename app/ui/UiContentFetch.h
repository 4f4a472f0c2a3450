#pragma once
// Interface images that name a content-server file (a "/icon/..." source in
// a panel's markup) are not in the interface directory: the interface
// runtime's file pool asks this fetcher for them. It answers from its own
// disk cache or downloads the file once (signed, like every asset request)
// and keeps a copy. Shared by pointer so a fetch still running on a pool
// thread outlives the game object that installed it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "assets/DiskCache.h"

namespace qz {

class HttpClient;
class UiImageStore;

class UiContentFetch {
public:
    // `cacheDir` empty: no disk copy is kept.
    UiContentFetch(std::string baseUrl, const std::string& cacheDir);
    ~UiContentFetch();

    // `key` is the interface image key (no leading '/', colour-filter suffix
    // possibly attached). False when the file cannot be had.
    bool fetch(const std::string& key, std::vector<std::uint8_t>& bytes);
    // The picture the last fetch of `key` gave does not decode: when those
    // bytes were the disk copy (an earlier run's, perhaps cut short), drops
    // it, with a log line, and answers true, so the next fetch downloads the
    // file. False for bytes this run downloaded: a file is fetched again once.
    bool dropRefusedCopy(const std::string& key);
    // Whether the server answered the last fetch of `key` that it has no
    // such file (404 or 410): asking again would get the same.
    bool answeredMissing(const std::string& key);
    // Fetches running or to come give up at once.
    void abort() { abort_ = true; }

    // Installs a fetcher on the store; `uninstall` before the owner goes away.
    static std::shared_ptr<UiContentFetch> install(UiImageStore& store, const std::string& baseUrl,
                                                   const std::string& cacheDir);
    static void uninstall(UiImageStore& store, const std::shared_ptr<UiContentFetch>& fetch);

private:
    // A panel asks for its pictures in a burst, all from one server: each
    // fetch borrows a kept-alive client (one per fetch running at once on
    // the file pool) instead of paying a connection and handshake.
    std::unique_ptr<HttpClient> takeClient();
    void giveBack(std::unique_ptr<HttpClient> client);

    std::string baseUrl_;
    DiskCache cache_;
    std::atomic<bool> abort_{false};
    std::mutex clientsMutex_;
    std::vector<std::unique_ptr<HttpClient>> idleClients_;
    std::mutex fromDiskMutex_;
    std::set<std::string> fromDisk_;  // targets last served from the disk copy
    std::set<std::string> missing_;   // targets last answered 404 or 410 (under fromDiskMutex_)
};

}  // namespace qz
