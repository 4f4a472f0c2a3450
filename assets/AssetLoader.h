#pragma once
// The asset loader: download workers plus two cache readers behind one mutex
// and condition variable. Requests enter the cache readers' queues first
// (interface files and disk-cache hits are served there without network);
// misses move on to the download workers. Each stage has a priority, a normal
// and a prefetch queue, served in that order. Finished images and files are
// queued as AssetResult records for the main thread to drain.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "assets/AssetResult.h"
#include "assets/DiskCache.h"

namespace qz {

class HttpClient;

// Where paths beginning with "ui:" are read from (the interface directory,
// ending with a separator). Shared by every loader.
void setAssetUiDir(const std::string& dir);
std::string assetUiDir();

// Resolves "ui:" + relative path inside the interface directory; empty when
// the path is not an interface path or would leave the directory (absolute,
// "..", backslashes, NUL). A query after '?' is ignored.
std::string resolveUiAssetPath(const std::string& uiDir, const std::string& assetPath);

class AssetLoader {
public:
    using Callback = std::function<void(AssetResult&)>;

    static constexpr int kGetTimeoutMs = 30000;
    static constexpr int kBatchTimeoutMs = 60000;
    static constexpr int kDefaultBatchSize = 16;
    static constexpr const char* kBatchPath = "/api/assets/batch";

    // `baseUrl` is the content server (QZ_CDN replaces it when set);
    // `cacheDir` the cache directory (assets go to its "assets/" folder; empty
    // disables the disk cache and prefetching); `workers` download workers.
    AssetLoader(const std::string& baseUrl, const std::string& cacheDir, int workers);
    // Stops and joins every thread; requests still queued are dropped and no
    // callback runs once this returns.
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    std::uint64_t requestImage(const std::string& path, const std::string& tag, bool urgent);
    std::uint64_t requestFile(const std::string& path, bool urgent);
    // For a file the disk cache gave (its result's `fromCache`) that its
    // reader refused: drops the cached copy and asks the server for the file
    // again, past the cache, with a log line. A reader that refuses the
    // downloaded copy too (a result without `fromCache`) does not call this
    // again, so a file is fetched again once. 0, and nothing done, for an
    // interface path or without a disk cache.
    std::uint64_t refetchFile(const std::string& path, bool urgent);
    // Fills the disk cache with the path, once per loader, undecoded and with
    // no result. Nothing without a cache directory.
    void prefetch(const std::string& path);
    // Moves queued normal requests of the path to the priority queue.
    bool promotePath(const std::string& path);
    int promote(const std::vector<std::string>& paths);

    // Moves at most `maxCount` finished results to the end of `out`.
    void drainResults(std::vector<AssetResult>& out, std::size_t maxCount);
    // Called on a worker for every decoded image before its result is queued.
    void setCallback(Callback callback);
    // Called under the loader's lock for every request queued (with its
    // queue) and every promotion asked for (`promotion` set, whether or not a
    // queued request was found); it must not call the loader. Lets tests see
    // which queue a caller chose.
    using QueueObserver = std::function<void(const std::string& path, AssetPriority priority, bool promotion)>;
    void setQueueObserver(QueueObserver observer);

    // Statistics since the previous call, zeroed by the call.
    void takeCounters(int& downloaded, int& fromDisk, unsigned long long& bytes);
    void takeTimings(unsigned long long& networkMs, unsigned& slowestMs, std::string& slowestPath);

    // Requests waiting in any queue (prefetches included).
    std::size_t queueSize() const;
    int workerCount() const { return workers_; }
    const std::string& contentUrl() const { return baseUrl_; }

    // 0 before the first download, then 1 when the server answered the last
    // one and 2 when it did not. Stored by the download workers.
    std::atomic<int> netState{0};
    // Image and file requests queued or being worked on.
    std::atomic<std::uint64_t> inFlight{0};

private:
    struct Stage {
        std::deque<AssetRequest> urgent, normal, prefetch;
        std::size_t size() const { return urgent.size() + normal.size() + prefetch.size(); }
        bool empty() const { return size() == 0; }
    };

    std::uint64_t enqueue(AssetRequest req);
    void pushLocked(AssetRequest req);
    void cacheReaderLoop();
    void downloadLoop();
    void takeDownloadsLocked(std::vector<AssetRequest>& out);
    void downloadOne(HttpClient& http, AssetRequest req);
    void downloadBatch(HttpClient& http, std::vector<AssetRequest> reqs);
    void serveFromCache(AssetRequest req);
    void serveUiFile(AssetRequest req);
    // Unlocks, decodes, calls the callback and queues the result (or, for a
    // prefetch, nothing). `bytes` are the file as stored. With
    // `deliverBadImage` false an image that does not decode is not delivered
    // and false is returned, so the caller can fetch it again.
    bool finish(AssetRequest& req, std::vector<std::uint8_t> bytes, bool fromCache, double fetchMs,
                bool deliverBadImage);
    void fail(AssetRequest& req, double fetchMs, bool fromCache, bool unanswered = false);
    void deliver(AssetResult&& result);
    void noteDownload(const std::string& label, double ms, bool answered);

    std::string baseUrl_;
    DiskCache cache_;
    int workers_ = 0;
    int batchSize_ = kDefaultBatchSize;  // 0: no batching
    std::atomic<bool> batchRefused_{false};

    mutable std::mutex mutex_;
    std::condition_variable cacheCv_, downloadCv_;
    bool stop_ = false;
    // Set by the destructor so a download in flight gives up at once instead
    // of holding the join for its whole timeout.
    std::atomic<bool> abort_{false};
    Stage cacheStage_, downloadStage_;
    std::deque<AssetResult> results_;
    std::unordered_set<std::string> prefetched_;
    Callback callback_;
    QueueObserver observer_;
    std::atomic<std::uint64_t> nextId_{1};

    std::atomic<int> downloaded_{0}, fromDisk_{0};
    std::atomic<unsigned long long> bytes_{0}, networkMs_{0};
    unsigned slowestMs_ = 0;          // under mutex_
    std::string slowestPath_;         // under mutex_

    std::vector<std::thread> threads_;
};

} // namespace qz
