#include "app/ui/UiImages.h"
#include "assets/ImageDecode.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <unordered_set>

#include "app/render/Renderer.h"
#include "app/ui/WorkerPool.h"
#include "net/HttpClient.h"
#include "util/Files.h"

namespace qz {

namespace {

std::atomic<UiImageStore*> gActiveStore{nullptr};

// Interface paths come from documents and from server data; a path that
// climbs out of the interface directory is refused.
bool safeRelativePath(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= file.size()) {
        std::size_t slash = file.find('/', start);
        std::string part = file.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// An interface file as a download would bring it; the directory may be a
// developer's checkout, where links are fine.
bool readInterfaceFile(const std::string& path, std::vector<std::uint8_t>& out) {
    const FileRead got =
        readRegularFile(path, out, {.maxBytes = HttpClient::kDefaultMaxBodyBytes, .links = FileLinks::Follow});
    if (got.unusable()) SDL_Log("UI: imagem %s recusada (%s)", path.c_str(), got.reason.c_str());
    return got.ok();
}

// The key prefix of cache images: interface keys never begin with '/'.
constexpr char kCacheKeyPrefix[] = "/cache/";

// A file name with no directory part, no way out and no suffix.
bool plainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\?#") == std::string::npos && name.find('\0') == std::string::npos;
}

bool isCacheKey(const std::string& key) { return key.compare(0, sizeof kCacheKeyPrefix - 1, kCacheKeyPrefix) == 0; }

} // namespace

enum class ImageState { Queued, FileReady, Decoded, Failed };

// The decoder's own buffer, kept as it is until the texture is made: a copy
// of a large picture would cost another allocation, a pass over every byte
// and the first touch of every page again. Shared with the kept pictures
// below when they are on; nothing writes to it once decoded.
struct DecodedPixels {
    std::shared_ptr<stbi_uc> data;
    std::size_t bytes = 0;
};

// Pictures kept between stores (keepDecodedPictures), by key, with the file
// bytes they were decoded from: a later store that reads the same bytes for
// the key takes the pixels instead of decoding them again.
struct KeptPicture {
    std::vector<std::uint8_t> file;
    int width = 0, height = 0;
    DecodedPixels pixels;
};
// Past this much the kept pictures are let go and kept anew.
constexpr std::size_t kKeptPictureBytes = std::size_t{256} << 20;
std::atomic<bool> gKeepPictures{false};
std::mutex gKeptMutex;
std::unordered_map<std::string, KeptPicture> gKept;
std::size_t gKeptBytes = 0;

bool takeKeptPicture(const std::string& key, const std::vector<std::uint8_t>& file, int& w, int& h,
                     DecodedPixels& pixels) {
    std::lock_guard<std::mutex> lock(gKeptMutex);
    auto it = gKept.find(key);
    if (it == gKept.end() || it->second.file != file) return false;
    w = it->second.width;
    h = it->second.height;
    pixels = it->second.pixels;
    return true;
}

void keepPicture(const std::string& key, const std::vector<std::uint8_t>& file, int w, int h,
                 const DecodedPixels& pixels) {
    std::lock_guard<std::mutex> lock(gKeptMutex);
    const std::size_t size = file.size() + pixels.bytes;
    if (auto it = gKept.find(key); it != gKept.end()) {
        gKeptBytes -= it->second.file.size() + it->second.pixels.bytes;
        gKept.erase(it);
    }
    if (gKeptBytes + size > kKeptPictureBytes) {
        gKept.clear();
        gKeptBytes = 0;
    }
    if (size > kKeptPictureBytes) return;
    gKept[key] = KeptPicture{file, w, h, pixels};
    gKeptBytes += size;
}

struct UiImageStore::Entry {
    ImageState state = ImageState::Queued;
    int width = 0, height = 0;
    DecodedPixels pixels;  // until the texture is made
    GpuTexture texture;
    std::size_t textureBytes = 0;  // of `texture`, 0 without one
    std::uint64_t lastUse = 0;     // the store's frame count when last drawn
    std::uint64_t lastAsk = 0;     // ... when last preloaded, looked at, sized or drawn
    // Decoded once, its texture let go by trimTextures and its file being
    // read again: the size stays known, so a layout that holds its place is
    // not moved while it comes back.
    bool reloading = false;
    // Its decoded pixels were let go before it was ever drawn (trimDecoded):
    // preloading it again reads it again. One whose texture was let go comes
    // back when drawn.
    bool dropped = false;
    // Its last read was a fetch the server did not answer with the file (a
    // timeout, a busy or failing service): asked for again when a document
    // draws it anew, up to kFetchRetries times.
    bool fetchFailed = false;
    int fetchRetries = 0;
    std::uint64_t lastDraw = 0;  // the store's frame count when a document last asked to draw it
    bool evicted() const { return state == ImageState::Decoded && !texture && !pixels.data; }
};

// How many times a picture whose fetch failed is asked for again.
constexpr int kFetchRetries = 3;

std::string uiImageKey(const std::string& path, const std::string& uiDir) {
    std::string key = path;
    if (!uiDir.empty() && key.size() > uiDir.size() && key.compare(0, uiDir.size(), uiDir) == 0)
        key.erase(0, uiDir.size());
    while (!key.empty() && key.front() == '/') key.erase(0, 1);
    return key;
}

std::string uiImageFile(const std::string& key) {
    std::size_t cut = key.find_first_of("#?");
    return cut == std::string::npos ? key : key.substr(0, cut);
}

UiImageStore::UiImageStore(std::string uiDir, int decodeThreads) : uiDir_(std::move(uiDir)) {
    if (decodeThreads <= 0) {
        int cores = static_cast<int>(std::thread::hardware_concurrency());
        decodeThreads = std::clamp(cores / 2, 2, 4);
    }
    decodeThreads = std::clamp(decodeThreads, 2, 4);
    filePool_ = std::make_unique<WorkerPool>("arquivos da interface", 6);
    decodePool_ = std::make_unique<WorkerPool>("imagens da interface", decodeThreads);
}

UiImageStore::~UiImageStore() {
    if (gActiveStore.load() == this) gActiveStore.store(nullptr);
    // Pools first: their jobs hold entries and call back into this store.
    filePool_.reset();
    decodePool_.reset();
}

void UiImageStore::setFetcher(Fetcher fetcher) {
    std::lock_guard<std::mutex> lock(mutex_);
    fetcher_ = std::move(fetcher);
}

void UiImageStore::setFetchMissing(FetchMissing missing) {
    std::lock_guard<std::mutex> lock(mutex_);
    fetchMissing_ = std::move(missing);
}

void UiImageStore::setFetchRefused(FetchRefused refused) {
    std::lock_guard<std::mutex> lock(mutex_);
    fetchRefused_ = std::move(refused);
}

void UiImageStore::setCacheRoot(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::lock_guard<std::mutex> lock(mutex_);
    cacheRoot_ = std::move(dir);
}

std::string UiImageStore::keyOf(const std::string& path) const {
    if (!cacheRoot_.empty() && path.size() >= cacheRoot_.size() && path.compare(0, cacheRoot_.size(), cacheRoot_) == 0) {
        const std::string name = path.substr(cacheRoot_.size());
        // Refused once when read, like any unsafe path: a key of two
        // slashes is neither a cache key nor a safe interface path.
        if (!plainFileName(name)) return "//" + path;
        return kCacheKeyPrefix + name;
    }
    return uiImageKey(path, uiDir_);
}

std::shared_ptr<UiImageStore::Entry> UiImageStore::entryFor(const std::string& key, bool queue) {
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(key);
        if (it != entries_.end()) return it->second;
        if (!queue) return nullptr;
        entry = std::make_shared<Entry>();
        entries_.emplace(key, entry);
    }
    filePool_->post([this, key, entry] { readFile(key, entry); });
    return entry;
}

void UiImageStore::readFile(const std::string& key, std::shared_ptr<Entry> entry) {
    std::string file = uiImageFile(key);
    std::vector<std::uint8_t> bytes;
    bool ok = false;
    bool fetched = false;
    bool fetchFailed = false;  // by a failure that asking again may mend
    const bool cached = isCacheKey(key);
    const bool safe = cached || safeRelativePath(file);
    if (cached) {
        std::string root;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            root = cacheRoot_;
        }
        const FileRead got = readRegularFile(root + key.substr(sizeof kCacheKeyPrefix - 1), bytes,
                                             {.maxBytes = HttpClient::kDefaultMaxBodyBytes});
        if (got.unusable()) SDL_Log("UI: imagem %s recusada (%s)", key.c_str(), got.reason.c_str());
        ok = got.ok() && !bytes.empty();
    } else if (safe) {
        ok = readInterfaceFile(uiDir_ + file, bytes) && !bytes.empty();
        if (!ok) {
            Fetcher fetch;
            FetchMissing missing;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                fetch = fetcher_;
                missing = fetchMissing_;
            }
            if (fetch) ok = fetched = fetch(key, bytes) && !bytes.empty();
            fetchFailed = fetch && !ok && !(missing && missing(key));
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    entry->fetchFailed = fetchFailed;
    if (!ok) {
        entry->state = ImageState::Failed;
        entry->reloading = false;
        if (safe)
            SDL_Log("UI: imagem não carregada %s", key.c_str());
        else
            SDL_Log("UI: caminho de imagem recusado %s", key.c_str());
        return;
    }
    if (!entry->reloading) entry->state = ImageState::FileReady;
    decodePool_->post([this, key, entry, fetched, b = std::move(bytes)]() mutable {
        decode(key, entry, std::move(b), fetched);
    });
}

void UiImageStore::decode(const std::string& key, std::shared_ptr<Entry> entry, std::vector<std::uint8_t> bytes,
                          bool fetched) {
    int w = 0, h = 0, channels = 0;
    DecodedPixels pixels;
    // The program's generated pictures change from run to run: never kept.
    const bool keep = gKeepPictures.load() && !isCacheKey(key);
    const auto decodeBytes = [&] {
        if (keep && takeKeptPicture(key, bytes, w, h, pixels)) return;
        pixels.data.reset(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4),
                          stbi_image_free);
        if (pixels.data && w > 0 && h > 0) {
            std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
            pixels.bytes = count * 4;
            if (!isCacheKey(key)) {
                premultiplyAlpha(pixels.data.get(), count);
                applyUiColorFilter(key, pixels.data.get(), w, h);
            }
            if (keep) keepPicture(key, bytes, w, h, pixels);
        } else {
            pixels.data.reset();
        }
    };
    decodeBytes();
    if (!pixels.data && fetched) {
        // Fetched again here, on this thread, at most once: a file job
        // posted from a decode job would outrun waitIdle.
        Fetcher fetch;
        FetchRefused refused;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fetch = fetcher_;
            refused = fetchRefused_;
        }
        std::vector<std::uint8_t> fresh;
        if (fetch && refused && refused(key) && fetch(key, fresh) && !fresh.empty()) {
            bytes = std::move(fresh);
            decodeBytes();
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    entry->reloading = false;
    if (!pixels.data) {
        entry->state = ImageState::Failed;
        SDL_Log("UI: imagem inválida %s", key.c_str());
        return;
    }
    entry->width = w;
    entry->height = h;
    setPixels(*entry, std::move(pixels));
    entry->state = ImageState::Decoded;
    asked(*entry);  // a picture that took long to come is not let go as it arrives
}

void UiImageStore::asked(Entry& entry) const { entry.lastAsk = useFrame_; }

void UiImageStore::reload(const std::string& key, const std::shared_ptr<Entry>& entry) {
    if (!entry->evicted() || entry->reloading) return;
    entry->reloading = true;
    entry->dropped = false;
    filePool_->post([this, key, entry] { readFile(key, entry); });
}

void UiImageStore::setPixels(Entry& entry, DecodedPixels pixels) {
    decodedBytes_ -= entry.pixels.bytes;
    entry.pixels = std::move(pixels);
    decodedBytes_ += entry.pixels.bytes;
}

void UiImageStore::preload(const std::string& path) {
    std::string key = keyOf(path);
    if (key.empty()) return;
    auto entry = entryFor(key, true);
    std::lock_guard<std::mutex> lock(mutex_);
    asked(*entry);
    if (entry->dropped) reload(key, entry);
}

bool UiImageStore::isReady(const std::string& path) {
    std::string key = keyOf(path);
    auto entry = entryFor(key, false);
    if (!entry) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    asked(*entry);
    return entry->state == ImageState::FileReady ||
           (entry->state == ImageState::Decoded && !entry->evicted() && entry->width * entry->height > 1);
}

bool UiImageStore::isDrawn(const std::string& path) {
    auto entry = entryFor(keyOf(path), false);
    if (!entry) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<bool>(entry->texture);
}

bool UiImageStore::imageSize(const std::string& path, int& width, int& height) {
    std::string key = keyOf(path);
    if (key.empty()) return false;
    auto entry = entryFor(key, true);
    std::lock_guard<std::mutex> lock(mutex_);
    asked(*entry);
    if (entry->state != ImageState::Decoded) return false;
    width = entry->width;
    height = entry->height;
    return true;
}

UiImage UiImageStore::image(const std::string& path, Renderer& renderer) {
    UiImage out;
    std::string key = keyOf(path);
    if (key.empty()) {
        out.failed = true;
        return out;
    }
    auto entry = entryFor(key, true);
    std::lock_guard<std::mutex> lock(mutex_);
    // Drawn in this frame or the one before: the same view still showing it.
    const bool drawnJustBefore = entry->lastDraw + 1 >= useFrame_;
    entry->lastDraw = useFrame_;
    if (entry->state == ImageState::Failed) {
        // A picture the server failed to send is asked for again when a
        // document draws it anew (a page shown again, a window opened
        // again), not every frame of the view that first asked for it: that
        // view got nothing and, kept, would never show it.
        if (entry->fetchFailed && !drawnJustBefore && entry->fetchRetries < kFetchRetries) {
            ++entry->fetchRetries;
            entry->fetchFailed = false;
            entry->state = ImageState::Queued;
            filePool_->post([this, key, entry] { readFile(key, entry); });
            return out;
        }
        out.failed = true;
        return out;
    }
    if (entry->state != ImageState::Decoded) return out;
    entry->lastUse = useFrame_;
    asked(*entry);
    if (entry->evicted()) {
        // Drawn again after its texture or pixels were let go: read and
        // decoded anew, drawn once it is back.
        reload(key, entry);
        return out;
    }
    if (!entry->texture && entry->pixels.data) {
        // Made with the decoded pixels in it, not transparent first and
        // filled by an upload after: the entry keeps none once its texture
        // exists.
        entry->texture =
            renderer.createTexture(entry->width, entry->height, entry->pixels.data.get(), entry->pixels.bytes);
        setPixels(*entry, DecodedPixels());
        entry->textureBytes = entry->texture ? static_cast<std::size_t>(entry->width) * entry->height * 4 : 0;
        textureBytes_ += entry->textureBytes;
        if (!entry->texture) {
            entry->state = ImageState::Failed;
            out.failed = true;
            return out;
        }
    }
    out.texture = entry->texture;
    out.width = entry->width;
    out.height = entry->height;
    return out;
}

void UiImageStore::releaseTextures(Renderer& renderer) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second->texture) {
            renderer.releaseTexture(it->second->texture);
            textureBytes_ -= it->second->textureBytes;
            it = entries_.erase(it);  // read and decoded again on next use
        } else {
            ++it;
        }
    }
}

int UiImageStore::loadingCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& [key, entry] : entries_)
        if (entry->state == ImageState::Queued || entry->state == ImageState::FileReady || entry->reloading) ++n;
    return n;
}

std::size_t UiImageStore::textureBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return textureBytes_;
}

std::size_t UiImageStore::decodedBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return decodedBytes_;
}

void UiImageStore::trimDecoded(std::size_t budget, std::uint64_t keepFrames, std::uint64_t idleFrames) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (decodedBytes_ <= budget && idleFrames == 0) return;
    std::vector<std::pair<std::uint64_t, Entry*>> idle;
    for (auto& [key, entry] : entries_)
        if (entry->pixels.data && entry->lastAsk + keepFrames < useFrame_) idle.emplace_back(entry->lastAsk, entry.get());
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [lastAsk, entry] : idle) {
        const bool unseen = idleFrames > 0 && lastAsk + idleFrames < useFrame_;
        if (decodedBytes_ <= budget && !unseen) break;
        setPixels(*entry, DecodedPixels());  // evicted now: its size stays known
        entry->dropped = true;
    }
}

void UiImageStore::trimTextures(Renderer& renderer, std::size_t budget, const std::vector<std::string>& shownPaths,
                                std::uint64_t idleFrames) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (textureBytes_ > budget || idleFrames > 0) {
        std::unordered_set<std::string> shown;
        for (const std::string& path : shownPaths) shown.insert(keyOf(path));
        std::vector<std::pair<std::uint64_t, Entry*>> idle;
        for (auto& [key, entry] : entries_)
            if (entry->texture && entry->lastUse < useFrame_ && !shown.count(key)) idle.emplace_back(entry->lastUse, entry.get());
        std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [lastUse, entry] : idle) {
            const bool unseen = idleFrames > 0 && lastUse + idleFrames < useFrame_;
            if (textureBytes_ <= budget && !unseen) break;
            renderer.releaseTexture(entry->texture);
            textureBytes_ -= entry->textureBytes;
            entry->textureBytes = 0;
        }
    }
    ++useFrame_;
}

int UiImageStore::decodeThreadCount() const { return decodePool_->threadCount(); }
int UiImageStore::fileThreadCount() const { return filePool_->threadCount(); }

void UiImageStore::waitIdle() {
    // A file job posts its decode job before finishing, so file pool first.
    filePool_->waitIdle();
    decodePool_->waitIdle();
}

void UiImageStore::keepDecodedPictures(bool on) {
    gKeepPictures.store(on);
    if (on) return;
    std::lock_guard<std::mutex> lock(gKeptMutex);
    gKept.clear();
    gKeptBytes = 0;
}

void setActiveUiImageStore(UiImageStore* store) { gActiveStore.store(store); }
UiImageStore* activeUiImageStore() { return gActiveStore.load(); }

void preloadUiImage(const std::string& path) {
    if (UiImageStore* s = activeUiImageStore()) s->preload(path);
}

bool isUiImageReady(const std::string& path) {
    UiImageStore* s = activeUiImageStore();
    return s && s->isReady(path);
}

bool isUiImageDrawn(const std::string& path) {
    UiImageStore* s = activeUiImageStore();
    return s && s->isDrawn(path);
}

int uiImagesLoading() {
    UiImageStore* s = activeUiImageStore();
    return s ? s->loadingCount() : 0;
}

std::string readyFramePath(const std::string& dir, int n, int count, const std::string& suffix,
                           const std::string& fallback) {
    auto frame = [&](int k) { return dir + std::to_string(k) + suffix; };
    if (count <= 0) return frame(n);
    for (int k = 0; k < count; ++k) preloadUiImage(frame(k));
    if (isUiImageReady(frame(n))) return frame(n);
    if (!fallback.empty() && fallback.compare(0, dir.size(), dir) == 0 && isUiImageReady(fallback)) return fallback;
    int start = ((n % count) + count) % count;
    for (int i = 1; i < count; ++i) {
        int k = (start + i) % count;
        if (isUiImageReady(frame(k))) return frame(k);
    }
    return frame(n);
}

} // namespace qz
