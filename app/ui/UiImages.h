#pragma once
// Interface images: files read from the interface directory (or fetched by
// the program's content fetcher) on the interface-file pool, decoded to
// premultiplied RGBA on the image-decoding pool, and turned into renderer
// textures on the main thread when a document first draws them.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/GpuTexture.h"

namespace qz {

class Renderer;
class WorkerPool;
struct DecodedPixels;

// The "#cf=h<n>[,b<m>]" suffix of an interface image path.
struct UiColorFilter {
    bool active = false;
    double hueDegrees = 0;   // n / 1000
    double brightness = 1;   // m / 100, 1 without ",b"
};
UiColorFilter parseUiColorFilter(const std::string& path);
// Recolours premultiplied RGBA pixels by the filter the path names; false
// (pixels untouched) when the path carries none.
bool applyUiColorFilter(const std::string& path, std::uint8_t* rgba, int width, int height);
void applyUiColorFilter(const UiColorFilter& filter, std::uint8_t* rgba, std::size_t pixelCount);


// The cache key of an interface image: the interface directory prefix or a
// leading "/" dropped; query and colour-filter suffix kept.
std::string uiImageKey(const std::string& path, const std::string& uiDir);
// The file part of a key: without "#..." and "?...".
std::string uiImageFile(const std::string& key);

struct UiImage {
    GpuTexture texture;   // null while loading or after a failure
    int width = 0;
    int height = 0;
    bool failed = false;
};

class UiImageStore {
public:
    // Fetches an interface file that is not in the interface directory (a
    // content-server path, query included); false when it cannot be had.
    // Runs on the interface-file pool.
    using Fetcher = std::function<bool(const std::string& key, std::vector<std::uint8_t>& bytes)>;

    // decodeThreads 0: half the processors, between 2 and 4.
    explicit UiImageStore(std::string uiDir, int decodeThreads = 0);
    ~UiImageStore();
    UiImageStore(const UiImageStore&) = delete;
    UiImageStore& operator=(const UiImageStore&) = delete;

    // Told, on a decode thread, of a fetched file whose picture does not
    // decode; true when the fetcher dropped a copy it had kept (one an
    // earlier run stored, perhaps cut short), and the file is then fetched
    // and decoded once more.
    using FetchRefused = std::function<bool(const std::string& key)>;

    // Asked, on the file pool, after a fetch that failed: true when the
    // server said it has no such file. Any other failure (a timeout, a
    // busy or failing service) leaves the picture to be asked for again
    // when a document draws it anew, a few times at most.
    using FetchMissing = std::function<bool(const std::string& key)>;

    void setFetcher(Fetcher fetcher);
    void setFetchRefused(FetchRefused refused);
    void setFetchMissing(FetchMissing missing);
    // The directory of the program's own generated pictures (the game's
    // cache directory). A path that begins with it must name a plain file
    // directly inside it; such an image is read from there only, never
    // fetched, and its colour is taken as already multiplied by its opacity
    // (the generators write it so), so it is not premultiplied again nor
    // recoloured. Empty: no such root. Set on the main thread before use.
    void setCacheRoot(std::string dir);
    const std::string& uiDir() const { return uiDir_; }

    // Queues the image; a path already loaded or queued costs nothing. One
    // whose waiting pixels were let go (trimDecoded) is read and decoded
    // again.
    void preload(const std::string& path);
    // True when the file is in hand or the image is decoded with more than one pixel.
    bool isReady(const std::string& path);
    // True once a document has drawn the image: its texture is made, on the
    // main thread, by the first draw after it was decoded. Queues nothing.
    bool isDrawn(const std::string& path);
    // Decoded size (false while unknown); queues the image when new.
    bool imageSize(const std::string& path, int& width, int& height);
    // Main thread: the texture (created on first call after decoding).
    UiImage image(const std::string& path, Renderer& renderer);
    // Releases every texture; the images load again when next used.
    void releaseTextures(Renderer& renderer);

    // How many images are still being read or decoded (a failed one is done).
    int loadingCount();

    // Bytes of the textures the store holds, and of decoded pictures still
    // waiting for theirs.
    std::size_t textureBytes();
    std::size_t decodedBytes();
    // Once a frame, after it is drawn: while the textures hold more than
    // `budget` bytes, lets go of those drawn least recently, never one drawn
    // this frame nor one that `shownPaths` names (the images of the
    // documents on screen, whose layers may draw them without asking). An
    // image let go keeps its size and is read and decoded again the next
    // time it is drawn. A non-zero `idleFrames` also lets go, whatever the
    // budget, of those no frame drew in that many frames (with the same
    // exceptions): the pictures of windows closed a while ago.
    void trimTextures(Renderer& renderer, std::size_t budget, const std::vector<std::string>& shownPaths,
                      std::uint64_t idleFrames = 0);
    // Once a frame, before trimTextures: while the decoded pictures waiting
    // for their texture hold more than `budget` bytes, lets go of the pixels
    // of those asked for least recently (preloaded, looked at, sized or
    // drawn), never of one asked for within the last `keepFrames` frames.
    // Pictures preloaded for a window that closed before drawing them would
    // otherwise stay in memory for good. One let go keeps its size and is
    // read and decoded again when next preloaded or drawn. A non-zero
    // `idleFrames` also lets go, whatever the budget, of the pixels of those
    // not asked for in that many frames.
    void trimDecoded(std::size_t budget, std::uint64_t keepFrames, std::uint64_t idleFrames = 0);

    int decodeThreadCount() const;
    int fileThreadCount() const;
    // Blocks until both pools are idle (tests).
    void waitIdle();

    // Pictures decoded by any store are kept for the process, each with the
    // file bytes it came from, and a later store that reads the same bytes
    // for the same path takes the pixels instead of decoding them again.
    // For a process that makes one interface after another (tests); off by
    // default, where a program's one interface decodes each picture once
    // and keeps no pixels once its texture is made. Off lets them go.
    static void keepDecodedPictures(bool on);

private:
    struct Entry;
    // The entry key of a path: a cache image's key begins with "/cache/"
    // and a refused one with "//", which no interface key does (those never
    // begin with '/').
    std::string keyOf(const std::string& path) const;
    std::shared_ptr<Entry> entryFor(const std::string& key, bool queue);
    void readFile(const std::string& key, std::shared_ptr<Entry> entry);
    // `fetched`: the bytes came from the fetcher.
    void decode(const std::string& key, std::shared_ptr<Entry> entry, std::vector<std::uint8_t> bytes, bool fetched);
    // Under mutex_: notes the entry as asked for this frame.
    void asked(Entry& entry) const;
    // Under mutex_: reads a let-go entry again unless already under way.
    void reload(const std::string& key, const std::shared_ptr<Entry>& entry);
    // Under mutex_: replaces the entry's waiting pixels, keeping decodedBytes_.
    void setPixels(Entry& entry, DecodedPixels pixels);

    std::string uiDir_;
    std::string cacheRoot_;  // with its trailing separator; written before the pools read it
    std::mutex mutex_;  // entries_ and every Entry's fields
    std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
    std::size_t textureBytes_ = 0;  // of every entry's texture
    std::size_t decodedBytes_ = 0;  // of every entry's waiting pixels
    std::uint64_t useFrame_ = 1;    // frames seen by trimTextures
    Fetcher fetcher_;
    FetchRefused fetchRefused_;
    FetchMissing fetchMissing_;
    std::unique_ptr<WorkerPool> filePool_;
    std::unique_ptr<WorkerPool> decodePool_;
};

// The store that the free helpers below use (the interface runtime's).
void setActiveUiImageStore(UiImageStore* store);
UiImageStore* activeUiImageStore();

void preloadUiImage(const std::string& path);
bool isUiImageReady(const std::string& path);
bool isUiImageDrawn(const std::string& path);
// Images of the active store still being read or decoded; 0 without a store.
int uiImagesLoading();
// Queues frames dir + k + suffix (k = 0 .. count - 1); answers frame n when
// ready, else the fallback when it lies in `dir` and is ready, else the next
// ready frame after n (wrapping), else frame n.
std::string readyFramePath(const std::string& dir, int n, int count, const std::string& suffix,
                           const std::string& fallback = std::string());

} // namespace qz
