#pragma once
// Records that travel through the asset loader: a queued request and the
// finished asset the main thread drains.
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// Queue a request sits in. Priority requests are served before normal ones,
// normal ones before prefetches.
enum class AssetPriority : std::uint8_t { Normal = 0, Urgent = 1, Prefetch = 2 };

struct AssetRequest {
    std::uint64_t id = 0;          // 0 for prefetches, which produce no result
    std::string path;              // content-server path with query, or "ui:" + interface path
    bool decode = false;           // decode as an image (else the raw bytes are delivered)
    std::string tag;               // caller tag, handed back in the result
    AssetPriority priority = AssetPriority::Normal;
    bool cacheChecked = false;     // the disk cache was already consulted
};

struct AssetResult {
    std::uint64_t id = 0;
    std::string path;
    bool ok = false;               // download (or cache read) and decode succeeded
    bool image = false;            // `data` holds pixels rather than file bytes
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Premultiplied RGBA8, width x height x 4, row-major, for images; the file
    // bytes for raw requests.
    std::vector<std::uint8_t> data;
    double fetchMs = 0.0;          // time spent fetching (network or disk)
    std::string tag;
    bool handled = false;          // the pixels were already prepared on a worker
    float scale = 1.0f;            // factor by which the image was shrunk
    bool fromCache = false;        // served from the disk cache or the interface directory
    bool unanswered = false;       // failed without an answer from the server (no network)
    // An image may hold only the part of a larger picture whose rest is
    // clear: `data` is then the width x height box at (surroundLeft,
    // surroundTop) of a surroundWidth x surroundHeight picture. Zero sizes:
    // `data` is the whole picture.
    std::int32_t surroundLeft = 0;
    std::int32_t surroundTop = 0;
    std::int32_t surroundWidth = 0;
    std::int32_t surroundHeight = 0;

    // Halves the image in place: (w / 2, h / 2), each new channel the sum of
    // its 2x2 source block shifted right by 2. Nothing when a half-size is
    // below 1. `scale` keeps its value.
    void halve();
    // Colour filter named after "#cf=" in an asset key; implemented next to
    // the world scene's image filters.
    void applyColorFilter(const std::string& filter);
    // One cell of a 2 x 2 effect sheet ("n" + mode + "," + sheet + "," + cell),
    // halo removed and colours lifted; replaces the pixels and the size.
    void applyCellFilter(const std::string& filter);
    // Doubles a small image with a Catmull-Rom filter (w and h above 1).
    void upscale2x();
    // The same for a whole picture (no surround yet), keeping only the box
    // of the doubled picture that can hold a pixel that is not clear, with
    // its place in the surround fields (a picture with no such pixel keeps
    // one clear pixel).
    void upscale2xCropped();
};

} // namespace qz
