/*
 * Runs a rendering load test in which icons requested once at construction arrive over later
 * frames and take the place of plain coloured tiles. update moves finished images from the loader
 * through the atlas into images_, advances the sprites and decides when a beacon is due;
 * drawOverlay then draws from that state. Sprite positions are stored without the pan offset,
 * which spawn subtracts and drawing adds back. The beacon request runs on a detached thread that
 * shares only the atomic busy flag with the scene.
 */
#include "app/BenchScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <thread>

#include <SDL.h>

#include "app/render/BitmapFont.h"
#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "assets/AssetLoader.h"
#include "net/HttpClient.h"

namespace qz {

namespace {

constexpr int kAtlasPageSize = 2048;
constexpr int kAtlasPages = 2;
constexpr int kLoaderWorkers = 4;
// Caps the atlas additions of one update, so the 64 icons are spread over at least three frames
// (24 + 24 + 16).
constexpr std::size_t kResultsPerFrame = 24;
constexpr float kTileSize = 48.0f;

constexpr std::uint32_t kBackground = 0xff302018;   // 0xAABBGGRR
constexpr std::uint32_t kPanel = 0xc0000000;
constexpr std::uint32_t kText = 0xffffffff;

} // namespace

BenchScene::BenchScene(Renderer& renderer, const std::string& serverUrl, const std::string& cacheDir,
                       const std::string& platform)
    : renderer_(renderer), serverUrl_(serverUrl), platform_(platform) {
    atlas_ = std::make_unique<TextureAtlas>(renderer_, kAtlasPageSize, kAtlasPages);
    loader_ = std::make_unique<AssetLoader>(serverUrl, cacheDir, kLoaderWorkers);
    createFontTexture(font_, renderer_);
    for (int i = 0; i < kImageCount; ++i) loader_->requestImage(imagePath(i), "bench", false);
    // A window that reports no size yet counts as 1280x720, so the first sprites still start at a
    // usable centre.
    const float w = renderer_.windowWidth > 0 ? static_cast<float>(renderer_.windowWidth) : 1280.0f;
    const float h = renderer_.windowHeight > 0 ? static_cast<float>(renderer_.windowHeight) : 720.0f;
    spawn(kSpritesAtStart, w * 0.5f, h * 0.5f);
    SDL_Log("BENCH: cena de teste iniciada (%d imagens pedidas)", kImageCount);
}

BenchScene::~BenchScene() {
    loader_.reset();
    atlas_.reset();
    releaseFontTexture(font_, renderer_);
}

// File numbers start at 1: i = 0 gives ITEM_000001.png and i = 63 gives ITEM_000064.png.
std::string BenchScene::imagePath(int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "/icon/item/ITEM_%06d.png", i + 1);
    return buf;
}

void BenchScene::spawn(int count, float x, float y) {
    auto rnd = [this] {
        // Unsigned arithmetic wraps, and the fixed starting seed repeats the same sequence in each
        // new scene. Bits 8 to 23 become a value from 0 to 1, both ends included.
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<float>((seed_ >> 8) & 0xffff) / 65535.0f;
    };
    for (int i = 0; i < count; ++i) {
        const float angle = rnd() * 6.2831853f, speed = 40.0f + rnd() * 160.0f;
        Mover m;
        // Drawing adds the pan again: with panX_ at 100, a tap at x = 300 stores 200 and appears
        // at 300.
        m.x = x - panX_;
        m.y = y - panY_;
        m.vx = std::cos(angle) * speed;
        m.vy = std::sin(angle) * speed;
        m.image = static_cast<int>(rnd() * 1000.0f);  // folded onto the loaded images when drawn
        m.color = 0xff000000u | (static_cast<std::uint32_t>(rnd() * 255) << 16) |
                  (static_cast<std::uint32_t>(rnd() * 255) << 8) | static_cast<std::uint32_t>(rnd() * 255);
        sprites_.push_back(m);
    }
}

void BenchScene::takeResults() {
    std::vector<AssetResult> results;
    loader_->drainResults(results, kResultsPerFrame);
    for (auto& r : results) {
        if (!r.ok || !r.image) {
            ++failed_;
            continue;
        }
        Sprite s = atlas_->addTrimmed(r.data.data(), r.width, r.height);
        // A sprite without a page did not get into the atlas; it counts as failed and stays out of
        // images_, whose entries are drawn without a further check.
        if (!s.page) {
            ++failed_;
            continue;
        }
        s.scale = r.scale;
        images_.push_back(s);
    }
}

void BenchScene::update(double dt) {
    clock_ += dt;
    ++fpsFrames_;
    fpsTime_ += dt;
    if (fpsTime_ >= 1.0) {
        // Averages over the time really elapsed: 61 frames in 1.02 s give 60. Until the first full
        // second has passed, fps_ stays 0.
        fps_ = static_cast<int>(std::lround(fpsFrames_ / fpsTime_));
        fpsFrames_ = 0;
        fpsTime_ = 0;
    }
    takeResults();

    const float w = renderer_.windowWidth > 0 ? static_cast<float>(renderer_.windowWidth) : 1280.0f;
    const float h = renderer_.windowHeight > 0 ? static_cast<float>(renderer_.windowHeight) : 720.0f;
    const float step = static_cast<float>(dt);
    for (Mover& m : sprites_) {
        m.x += m.vx * step;
        m.y += m.vy * step;
        // Turns only a sprite that is still heading outwards. One that is past the edge but
        // already on its way back would otherwise flip every frame and stick there. The limits
        // apply before panning, so a drag moves the bouncing area too.
        if ((m.x < 0 && m.vx < 0) || (m.x > w - kTileSize && m.vx > 0)) m.vx = -m.vx;
        if ((m.y < 0 && m.vy < 0) || (m.y > h - kTileSize && m.vy > 0)) m.vy = -m.vy;
    }

    beaconTimer_ += dt;
    if (beaconTimer_ >= kBeaconPeriod) {
        // Starting again from zero drops any excess, so one very long frame sends a single beacon
        // rather than several.
        beaconTimer_ = 0;
        sendBeacon();
    }
}

std::string BenchScene::beaconPath() const {
    const int pages = atlas_ ? atlas_->pageCount() : 0;
    const int size = atlas_ ? atlas_->pageSize() : 0;
    // Four bytes per texel and a shift by 20 for megabytes combine into a shift by 18: two
    // 2048-texel pages give 8388608 >> 18 = 32. The product is formed in 64 bits so that it cannot
    // overflow an int.
    const long long texMb = (static_cast<long long>(size) * size * pages) >> 18;
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "/__mcdbg?k=qzbg1&ev=nativebench&plat=%s&tela=5&fps=%d&dc=%d&q=%d&tex=%lldMB&spr=%zu&img=%d"
                  "&falhas=%d&fila=%zu&t=%.0f",
                  platform_.c_str(), fps_, renderer_.frameBatches, renderer_.frameQuads, texMb, sprites_.size(),
                  imagesLoaded(), failed_, loader_ ? loader_->queueSize() : 0, clock_);
    return buf;
}

void BenchScene::sendBeacon() {
    // At most one beacon in flight: a hanging request makes later periods
    // skip theirs rather than pile up.
    if (beaconBusy_->exchange(true)) return;
    // The thread gets its own copies of the strings and of the shared pointer and never touches
    // this, because the scene may be destroyed while the request runs.
    const std::string url = serverUrl_, path = beaconPath();
    auto busy = beaconBusy_;
    try {
        std::thread([url, path, busy] {
            httpGet(url, path, kBeaconTimeoutSeconds);
            busy->store(false);
        }).detach();
        ++beaconsSent_;
    } catch (const std::system_error&) {
        // No thread was started to clear the flag, so it is cleared here; left set, it would block
        // all later beacons.
        busy->store(false);
    }
}

void BenchScene::pointerDown(float x, float y) {
    pressed_ = true;
    dragged_ = false;
    pressX_ = lastX_ = x;
    pressY_ = lastY_ = y;
}

void BenchScene::pointerMove(float x, float y) {
    if (!pressed_) return;
    // Once past 8 pixels on either axis the gesture stays a drag until the next press, even if the
    // pointer returns.
    if (std::fabs(x - pressX_) > 8 || std::fabs(y - pressY_) > 8) dragged_ = true;
    if (dragged_) {
        panX_ += x - lastX_;
        panY_ += y - lastY_;
    }
    // Updated below the threshold as well, so the field does not jump when a drag begins: pressed
    // at 100, moved to 106 and then 110, it pans by 4, not 10.
    lastX_ = x;
    lastY_ = y;
}

void BenchScene::pointerUp(float x, float y) {
    if (!pressed_) return;
    // Takes in the release position first, so a pointer that jumped away without a move in between
    // ends as a drag and spawns nothing.
    pointerMove(x, y);
    if (!dragged_) spawn(kSpritesPerTap, x, y);
    pressed_ = false;
}

void BenchScene::drawOverlay() {
    if (!renderer_.ready() || !renderer_.beginFrame()) return;
    renderer_.setScreenView();
    const float w = static_cast<float>(renderer_.windowWidth), h = static_cast<float>(renderer_.windowHeight);
    renderer_.drawQuad(renderer_.whiteTexture, 0, 0, w, h, 0, 0, 1, 1, kBackground);
    const int loaded = imagesLoaded();
    for (const Mover& m : sprites_) {
        const float x = m.x + panX_, y = m.y + panY_;
        if (loaded > 0) {
            // The remainder keeps the index valid while images arrive, so a sprite can change its
            // icon: image 130 shows entry 10 with 24 loaded and entry 2 with 64.
            const Sprite& s = images_[static_cast<std::size_t>(m.image % loaded)];
            // Fits the longer side of the untrimmed picture to the tile: a 96x64 source gives k =
            // 0.5, and a trimX of 10 shifts the quad by 5 pixels, keeping the trimmed part in its
            // place. The lower bound of 1 prevents a division by zero.
            const float k = kTileSize / static_cast<float>(std::max(1, std::max(s.sourceWidth, s.sourceHeight)));
            renderer_.drawQuad(s, x + s.trimX * k, y + s.trimY * k, s.width * k, s.height * k, s.u0, s.v0, s.u1, s.v1,
                               0xffffffff);
        } else {
            renderer_.drawQuad(renderer_.whiteTexture, x, y, kTileSize * 0.5f, kTileSize * 0.5f, 0, 0, 1, 1, m.color);
        }
    }

    char line[128];
    renderer_.drawQuad(renderer_.whiteTexture, 8, 8, 300, 92, 0, 0, 1, 1, kPanel);
    std::snprintf(line, sizeof line, "TESTE  fps %d", fps_);
    drawAsciiText(font_, renderer_, 16, 16, 12, line, kText, true);
    std::snprintf(line, sizeof line, "sprites %zu  imagens %d/%d", sprites_.size(), loaded, kImageCount);
    drawAsciiText(font_, renderer_, 16, 36, 12, line, kText, true);
    std::snprintf(line, sizeof line, "falhas %d  fila %zu", failed_, loader_->queueSize());
    drawAsciiText(font_, renderer_, 16, 56, 12, line, kText, true);
    std::snprintf(line, sizeof line, "lotes %d  quads %d", renderer_.frameBatches, renderer_.frameQuads);
    drawAsciiText(font_, renderer_, 16, 76, 12, line, kText, true);
    renderer_.endFrame();
}

} // namespace qz
