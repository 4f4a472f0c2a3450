/*
 * Fetches images and files on background threads and queues the results for the caller to drain.
 * pushLocked puts a request into the cache stage or the download stage; cache readers serve
 * interface files and disk hits and pass misses to the download workers, which fetch one file or a
 * batch. Both stages end in finish or fail, and deliver queues the result, except for prefetches,
 * which give none. The queues, results, stop flag and slowest-download record share mutex_, and
 * functions ending in Locked expect it held.
 */
#include "assets/AssetLoader.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <unordered_map>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "assets/AssetBatch.h"
#include "assets/ImageDecode.h"
#include "net/AccessSigning.h"
#include "net/HttpClient.h"
#include "net/Security.h"
#include "util/Files.h"

namespace qz {

namespace {

std::mutex g_uiDirMutex;
std::string g_uiDir;

bool isUiPath(const std::string& path) { return path.rfind("ui:", 0) == 0; }

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The request target sent to the server: the fragment never goes on the wire
// and the path always starts with '/'.
std::string wireTarget(const std::string& path) {
    std::string p = path.substr(0, path.find('#'));
    if (p.empty() || p[0] != '/') p.insert(p.begin(), '/');
    return p;
}

int batchSizeSetting() {
    const char* v = SDL_getenv("QZ_ASSET_BATCH");
    if (!v || !*v) return AssetLoader::kDefaultBatchSize;
    int n = std::atoi(v);
    // Text that is not a number reads as 0, so it turns batching off just as 0, 1 and negative
    // values do; 200 is cut to 64.
    if (n <= 1) return 0;
    return n > 64 ? 64 : n;
}

} // namespace

void setAssetUiDir(const std::string& dir) {
    std::lock_guard<std::mutex> lock(g_uiDirMutex);
    g_uiDir = dir;
    if (!g_uiDir.empty() && g_uiDir.back() != '/') g_uiDir += '/';
}

std::string assetUiDir() {
    std::lock_guard<std::mutex> lock(g_uiDirMutex);
    return g_uiDir;
}

// Example: directory "/ui" and path "ui:img/a.png?v=2" give "/ui/img/a.png". An empty result means
// the path was refused, and serveUiFile then reads no file.
std::string resolveUiAssetPath(const std::string& uiDir, const std::string& assetPath) {
    if (!isUiPath(assetPath) || uiDir.empty()) return {};
    std::string rel = assetPath.substr(3);
    rel = rel.substr(0, rel.find_first_of("?#"));
    if (rel.empty() || rel[0] == '/') return {};
    if (rel.find('\\') != std::string::npos || rel.find('\0') != std::string::npos) return {};
    std::size_t start = 0;
    // Compares whole segments, so "a/../b" is refused while "a..b" passes. With <=, a path ending
    // in '/' gets one last pass over an empty segment.
    while (start <= rel.size()) {
        std::size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        if (rel.compare(start, end - start, "..") == 0 && end - start == 2) return {};
        start = end + 1;
    }
    std::string dir = uiDir;
    if (dir.back() != '/') dir += '/';
    return dir + rel;
}

// A cacheDir of "/c" or "/c/" becomes "/c/assets/", and an empty one stays empty. A worker count
// below 1 becomes 1.
AssetLoader::AssetLoader(const std::string& baseUrl, const std::string& cacheDir, int workers)
    : baseUrl_(baseUrl),
      cache_(cacheDir.empty() ? std::string() : (cacheDir.back() == '/' ? cacheDir : cacheDir + "/") + "assets/"),
      workers_(workers < 1 ? 1 : workers),
      batchSize_(batchSizeSetting()) {
    // Must come before the threads start: each download worker builds its HttpClient from
    // baseUrl_.
    if (const char* cdn = SDL_getenv("QZ_CDN"); cdn && *cdn) baseUrl_ = cdn;
    // SDL creates the lock around its log output with the first message when
    // nothing initialised SDL before, and does not guard that creation: two
    // workers whose first failures cross (a loader used before SDL_Init, by a
    // tool or a test) each create one, so a lock leaks or a message unlocks
    // the other one and the next message blocks for good. Initialising SDL's
    // core alone creates the lock once, here, before any worker can log.
    SDL_InitSubSystem(0);
    threads_.reserve(static_cast<std::size_t>(workers_) + 2);
    for (int i = 0; i < workers_; ++i) threads_.emplace_back([this] { downloadLoop(); });
    for (int i = 0; i < 2; ++i) threads_.emplace_back([this] { cacheReaderLoop(); });
}

AssetLoader::~AssetLoader() {
    {
        // Set under the mutex so that a thread between testing its wait condition and going to
        // sleep can't miss the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    abort_ = true;
    cacheCv_.notify_all();
    downloadCv_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

std::uint64_t AssetLoader::requestImage(const std::string& path, const std::string& tag, bool urgent) {
    AssetRequest req;
    req.path = path;
    req.decode = true;
    req.tag = tag;
    req.priority = urgent ? AssetPriority::Urgent : AssetPriority::Normal;
    return enqueue(std::move(req));
}

std::uint64_t AssetLoader::requestFile(const std::string& path, bool urgent) {
    AssetRequest req;
    req.path = path;
    req.priority = urgent ? AssetPriority::Urgent : AssetPriority::Normal;
    return enqueue(std::move(req));
}

// cacheChecked sends the request straight to the download stage. A returned 0 can't be mistaken
// for a request, as ids start at 1.
std::uint64_t AssetLoader::refetchFile(const std::string& path, bool urgent) {
    if (!cache_.enabled() || isUiPath(path)) return 0;
    SDL_Log("CACHE: arquivo recusado no disco %s, baixando de novo", path.c_str());
    cache_.remove(path);
    AssetRequest req;
    req.path = path;
    req.priority = urgent ? AssetPriority::Urgent : AssetPriority::Normal;
    req.cacheChecked = true;
    return enqueue(std::move(req));
}

// Assigns no id and doesn't raise inFlight; finish and fail recognise such a prefetch by its id of
// 0 and return before deliver, which would lower inFlight.
void AssetLoader::prefetch(const std::string& path) {
    if (!cache_.enabled() || path.empty() || isUiPath(path)) return;
    AssetRequest req;
    req.path = path;
    req.priority = AssetPriority::Prefetch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A path stays in the set for the loader's lifetime, so a second prefetch does nothing
        // even if the first download failed.
        if (stop_ || !prefetched_.insert(path).second) return;
        if (observer_) observer_(path, AssetPriority::Prefetch, false);
        pushLocked(std::move(req));
    }
}

std::uint64_t AssetLoader::enqueue(AssetRequest req) {
    req.id = nextId_.fetch_add(1);
    const std::uint64_t id = req.id;
    // Raised before a thread can see the request; otherwise deliver could lower the unsigned count
    // first and wrap it below zero.
    inFlight.fetch_add(1);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (observer_) observer_(req.path, req.priority, false);
        pushLocked(std::move(req));
    }
    return id;
}

// Caller holds mutex_. Interface paths go to the cache stage even with the disk cache off, because
// the cache readers serve them.
void AssetLoader::pushLocked(AssetRequest req) {
    const bool toCache = isUiPath(req.path) || (cache_.enabled() && !req.cacheChecked);
    Stage& stage = toCache ? cacheStage_ : downloadStage_;
    switch (req.priority) {
        case AssetPriority::Urgent: stage.urgent.push_back(std::move(req)); break;
        case AssetPriority::Normal: stage.normal.push_back(std::move(req)); break;
        case AssetPriority::Prefetch: stage.prefetch.push_back(std::move(req)); break;
    }
    (toCache ? cacheCv_ : downloadCv_).notify_one();
}

bool AssetLoader::promotePath(const std::string& path) {
    bool moved = false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (observer_) observer_(path, AssetPriority::Urgent, true);
    for (Stage* stage : {&cacheStage_, &downloadStage_}) {
        // A request already taken by a thread is in no queue, so it isn't found, and prefetch
        // queues aren't searched. Matches join the back of the urgent queue in their old order.
        for (auto it = stage->normal.begin(); it != stage->normal.end();) {
            if (it->path == path) {
                it->priority = AssetPriority::Urgent;
                stage->urgent.push_back(std::move(*it));
                it = stage->normal.erase(it);
                moved = true;
            } else {
                ++it;
            }
        }
    }
    if (moved) {
        cacheCv_.notify_one();
        downloadCv_.notify_one();
    }
    return moved;
}

int AssetLoader::promote(const std::vector<std::string>& paths) {
    int n = 0;
    for (const auto& p : paths)
        if (promotePath(p)) ++n;
    return n;
}

void AssetLoader::drainResults(std::vector<AssetResult>& out, std::size_t maxCount) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (maxCount > 0 && !results_.empty()) {
        out.push_back(std::move(results_.front()));
        results_.pop_front();
        --maxCount;
    }
}

void AssetLoader::setCallback(Callback callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    callback_ = std::move(callback);
}

void AssetLoader::setQueueObserver(QueueObserver observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

// Each counter is read and zeroed in one atomic step, so a download ending meanwhile is counted in
// this call or the next, not lost. The three values are not one snapshot.
void AssetLoader::takeCounters(int& downloaded, int& fromDisk, unsigned long long& bytes) {
    downloaded = downloaded_.exchange(0);
    fromDisk = fromDisk_.exchange(0);
    bytes = bytes_.exchange(0);
}

void AssetLoader::takeTimings(unsigned long long& networkMs, unsigned& slowestMs, std::string& slowestPath) {
    networkMs = networkMs_.exchange(0);
    std::lock_guard<std::mutex> lock(mutex_);
    slowestMs = slowestMs_;
    slowestPath = std::move(slowestPath_);
    slowestMs_ = 0;
    slowestPath_.clear();
}

std::size_t AssetLoader::queueSize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cacheStage_.size() + downloadStage_.size();
}

// ---- cache readers ---------------------------------------------------------

void AssetLoader::cacheReaderLoop() {
    for (;;) {
        AssetRequest req;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            cacheCv_.wait(lock, [this] { return stop_ || !cacheStage_.empty(); });
            if (stop_) return;
            // The wait condition guarantees a queued request, so when urgent and normal are empty
            // the prefetch queue is not, and front is valid.
            std::deque<AssetRequest>& q = !cacheStage_.urgent.empty() ? cacheStage_.urgent
                                        : !cacheStage_.normal.empty() ? cacheStage_.normal
                                                                      : cacheStage_.prefetch;
            req = std::move(q.front());
            q.pop_front();
        }
        if (isUiPath(req.path)) serveUiFile(std::move(req));
        else serveFromCache(std::move(req));
    }
}

void AssetLoader::serveUiFile(AssetRequest req) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::string file = resolveUiAssetPath(assetUiDir(), req.path);
    std::vector<std::uint8_t> bytes;
    // The interface directory may be a developer's checkout: links are fine there.
    const FileRead got = file.empty() ? FileRead{}
                                      : readRegularFile(file, bytes,
                                                        {.maxBytes = HttpClient::kDefaultMaxBodyBytes,
                                                         .links = FileLinks::Follow});
    if (!got.ok()) {
        if (got.unusable())
            SDL_Log("ASSET: arquivo da interface %s recusado (%s)", req.path.c_str(), got.reason.c_str());
        else
            SDL_Log("ASSET: arquivo da interface ausente %s", req.path.c_str());
        fail(req, msSince(t0), true);
        return;
    }
    // The last argument is true because an interface file has no server copy to fall back on: an
    // image that doesn't decode is delivered as a failure.
    finish(req, std::move(bytes), true, msSince(t0), true);
}

void AssetLoader::serveFromCache(AssetRequest req) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> bytes;
    bool hit = cache_.read(req.path, bytes);
    if (hit && req.priority == AssetPriority::Prefetch) return;  // already on disk
    if (hit) {
        // Counted before the result is queued so that a caller who saw the
        // result also sees it in the counters.
        fromDisk_.fetch_add(1);
        // With false as the last argument finish reports an undecodable image instead of
        // delivering it, so the same request can go on to the server.
        if (finish(req, std::move(bytes), true, msSince(t0), false)) return;
        fromDisk_.fetch_sub(1);
        // A cached file that no longer decodes is dropped and fetched again.
        SDL_Log("CACHE: imagem invalida no disco %s, baixando de novo", req.path.c_str());
        cache_.remove(req.path);
    }
    // Without this mark pushLocked would put the request back in the cache stage, where it would
    // circle. Its id and its place in inFlight stay as enqueue set them.
    req.cacheChecked = true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stop_) pushLocked(std::move(req));
}

// ---- download workers ------------------------------------------------------

void AssetLoader::downloadLoop() {
    HttpClient http(baseUrl_);
    http.setAbortFlag(&abort_);
    // Every loader request is signed while an asset-lock key exists; the
    // server decides which paths it checks.
    enableAccessSigning(http);
    for (;;) {
        std::vector<AssetRequest> reqs;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            downloadCv_.wait(lock, [this] { return stop_ || !downloadStage_.empty(); });
            if (stop_) return;
            takeDownloadsLocked(reqs);
        }
        if (reqs.size() == 1) downloadOne(http, std::move(reqs.front()));
        else if (!reqs.empty()) downloadBatch(http, std::move(reqs));
    }
}

// Caller holds mutex_. With a batch size of 16, 10 normal and 20 prefetch requests yield the 10
// normal ones and 6 prefetches. While batching is off requests come out singly, a prefetch only
// when no normal request waits.
void AssetLoader::takeDownloadsLocked(std::vector<AssetRequest>& out) {
    Stage& s = downloadStage_;
    if (!s.urgent.empty()) {  // urgent requests always travel alone
        out.push_back(std::move(s.urgent.front()));
        s.urgent.pop_front();
        return;
    }
    const bool batch = batchSize_ > 1 && !batchRefused_.load() && s.normal.size() + s.prefetch.size() >= 2;
    const std::size_t limit = batch ? static_cast<std::size_t>(batchSize_) : 1;
    for (auto* q : {&s.normal, &s.prefetch}) {
        while (out.size() < limit && !q->empty()) {
            out.push_back(std::move(q->front()));
            q->pop_front();
        }
    }
}

void AssetLoader::noteDownload(const std::string& label, double ms, bool answered) {
    netState.exchange(answered ? 1 : 2);
    const unsigned whole = ms <= 0 ? 0u : static_cast<unsigned>(ms);
    networkMs_.fetch_add(whole);
    std::lock_guard<std::mutex> lock(mutex_);
    if (whole >= slowestMs_ || slowestPath_.empty()) {
        slowestMs_ = whole;
        slowestPath_ = label;
    }
}

void AssetLoader::downloadOne(HttpClient& http, AssetRequest req) {
    const auto t0 = std::chrono::steady_clock::now();
    HttpResponse r = http.get(wireTarget(req.path), kGetTimeoutMs);
    if (r.status == 0 && abort_) return;  // the loader is going away
    const double ms = msSince(t0);
    // Comes before the status check, so an error reply such as 404 still marks the server as
    // answering; only status 0 sets netState to 2.
    noteDownload(req.path, ms, r.status != 0);
    if (r.status != 200) {
        if (r.status == 0) SDL_Log("ASSET: %s falhou: %s", req.path.c_str(), r.error.c_str());
        else SDL_Log("ASSET: %s falhou (HTTP %d)", req.path.c_str(), r.status);
        fail(req, ms, false, r.status == 0);
        return;
    }
    downloaded_.fetch_add(1);
    bytes_.fetch_add(r.body.size());
    std::vector<std::uint8_t> bytes(r.body.begin(), r.body.end());
    // Written before finish takes the bytes, and as received: a protected file stays locked on
    // disk and is unlocked in finish on each use.
    if (cache_.enabled()) cache_.write(req.path, bytes.data(), bytes.size());
    finish(req, std::move(bytes), false, ms, true);
}

void AssetLoader::downloadBatch(HttpClient& http, std::vector<AssetRequest> reqs) {
    nlohmann::json paths = nlohmann::json::array();
    {
        std::unordered_set<std::string> seen;
        // Requests for the same path are asked for once: a, b, a sends two paths and later yields
        // three results.
        for (const auto& r : reqs)
            if (seen.insert(r.path).second) paths.push_back(wireTarget(r.path));
    }
    const std::string body = nlohmann::json{{"paths", paths}}.dump();
    const auto t0 = std::chrono::steady_clock::now();
    HttpResponse r = http.post(kBatchPath, body, "application/json", kBatchTimeoutMs);
    if (r.status == 0 && abort_) return;  // the loader is going away
    const double ms = msSince(t0);
    char label[64];
    SDL_snprintf(label, sizeof label, "lote de %zu", paths.size());
    noteDownload(label, ms, r.status != 0);

    if (r.status == 404 || r.status == 405 || r.status == 501) {
        // A server without the batch endpoint: ask for each file on its own
        // from now on.
        if (!batchRefused_.exchange(true)) SDL_Log("ASSET: servidor sem lote (HTTP %d), pedindo um a um", r.status);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
        // Walking backwards with push_front restores the order: c, b, a go in, leaving a in front,
        // ahead of requests queued meanwhile.
        for (auto it = reqs.rbegin(); it != reqs.rend(); ++it) {
            auto& q = it->priority == AssetPriority::Prefetch ? downloadStage_.prefetch
                    : it->priority == AssetPriority::Urgent   ? downloadStage_.urgent
                                                              : downloadStage_.normal;
            q.push_front(std::move(*it));
        }
        downloadCv_.notify_all();
        return;
    }

    std::unordered_map<std::string, AssetBatchEntry> byPath;
    // On any other status byPath stays empty, and the loop below fails every request.
    if (r.status == 200) {
        std::vector<AssetBatchEntry> entries;
        if (!parseAssetBatch(r.body, entries)) SDL_Log("ASSET: resposta de lote invalida (%zu bytes)", r.body.size());
        else if (entries.size() < paths.size())
            SDL_Log("ASSET: lote incompleto: %zu de %zu arquivos", entries.size(), paths.size());
        // The pair builds its key before its value, so e.path is copied before e is moved from. If
        // the reply repeats a path, the first entry stays.
        for (auto& e : entries) byPath.emplace(e.path, std::move(e));
    } else if (r.status == 0) {
        SDL_Log("ASSET: lote de %zu falhou: %s", paths.size(), r.error.c_str());
    } else {
        SDL_Log("ASSET: lote de %zu falhou (HTTP %d)", paths.size(), r.status);
    }

    std::unordered_set<std::string> stored;
    for (auto& req : reqs) {
        // Looked up in the form that was sent, so the reply must name each path exactly as asked.
        auto it = byPath.find(wireTarget(req.path));
        if (it == byPath.end() || it->second.status != 200) {
            if (r.status == 200) SDL_Log("ASSET: %s ausente no lote", req.path.c_str());
            fail(req, ms, false, r.status == 0);
            continue;
        }
        const std::string& data = it->second.data;
        // Copied, not moved, since another request for the same path may need the entry again.
        std::vector<std::uint8_t> bytes(data.begin(), data.end());
        // Only the first request of a path is counted and written to disk; its duplicates share
        // that download.
        if (stored.insert(req.path).second) {
            downloaded_.fetch_add(1);
            bytes_.fetch_add(bytes.size());
            if (cache_.enabled()) cache_.write(req.path, bytes.data(), bytes.size());
        }
        finish(req, std::move(bytes), false, ms, true);
    }
}

// ---- results ---------------------------------------------------------------

bool AssetLoader::finish(AssetRequest& req, std::vector<std::uint8_t> bytes, bool fromCache, double fetchMs,
                         bool deliverBadImage) {
    if (req.priority == AssetPriority::Prefetch && req.id == 0) return true;  // only the disk copy was wanted
    // Returns true though the request failed: false would make serveFromCache drop the cached copy
    // and download it again, which wouldn't supply the missing key.
    if (isLockedAsset(bytes) && !unlockAsset(bytes)) {
        SDL_Log("ASSET: %s protegido e sem chave para abrir", req.path.c_str());
        fail(req, fetchMs, fromCache);
        return true;
    }
    AssetResult res;
    res.id = req.id;
    res.path = req.path;
    res.tag = req.tag;
    res.image = req.decode;
    res.fetchMs = fetchMs;
    res.fromCache = fromCache;
    if (req.decode) {
        std::string why;
        int w = 0, h = 0;
        if (!decodeImagePremultiplied(bytes.data(), bytes.size(), res.data, w, h, &why)) {
            // Nothing is delivered here, so inFlight still counts the request that the caller
            // sends on.
            if (!deliverBadImage) return false;
            SDL_Log("ASSET: imagem invalida %s: %s", req.path.c_str(), why.c_str());
            res.data.clear();
            deliver(std::move(res));
            return true;
        }
        res.width = w;
        res.height = h;
    } else {
        res.data = std::move(bytes);
    }
    res.ok = true;
    deliver(std::move(res));
    return true;
}

// unanswered tells a reader of the result that no reply came at all, as opposed to a reply with an
// error status.
void AssetLoader::fail(AssetRequest& req, double fetchMs, bool fromCache, bool unanswered) {
    if (req.priority == AssetPriority::Prefetch && req.id == 0) return;
    AssetResult res;
    res.id = req.id;
    res.path = req.path;
    res.tag = req.tag;
    res.image = req.decode;
    res.fetchMs = fetchMs;
    res.fromCache = fromCache;
    res.unanswered = unanswered;
    deliver(std::move(res));
}

void AssetLoader::deliver(AssetResult&& result) {
    if (result.ok && result.image) {
        // The callback is copied under the lock and called outside it, so slow work doesn't hold
        // up the other threads and it may use loader functions that lock mutex_. It gets the
        // result by reference, so its changes reach the queue; failed results and plain files skip
        // it.
        Callback cb;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) {
                inFlight.fetch_sub(1);
                return;
            }
            cb = callback_;
        }
        if (cb) {
            try {
                cb(result);
            } catch (const std::exception& e) {
                // The result is still queued after this exception, so the request gets its answer
                // and the count drops.
                SDL_Log("ASSET: excecao no preparo de %s: %s", result.path.c_str(), e.what());
            }
        }
    }
    // The count drops before the result can be drained, so that whoever
    // has drained every result also sees nothing in flight.
    std::lock_guard<std::mutex> lock(mutex_);
    inFlight.fetch_sub(1);
    if (!stop_) results_.push_back(std::move(result));
}

} // namespace qz
