#pragma once
// The benchmark scene (screen state 5): a field of moving sprites fed by its
// own asset loader and atlas, an overlay with the frame statistics, and a
// performance beacon of its own sent to the game service every 5 s.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/render/GpuTexture.h"
#include "app/render/Sprite.h"

namespace qz {

class AssetLoader;
class Renderer;
class TextureAtlas;

class BenchScene {
public:
    static constexpr int kImageCount = 64;          // icons the scene asks for
    static constexpr int kSpritesAtStart = 200;
    static constexpr int kSpritesPerTap = 250;
    static constexpr double kBeaconPeriod = 5.0;    // seconds
    static constexpr int kBeaconTimeoutSeconds = 5;

    BenchScene(Renderer& renderer, const std::string& serverUrl, const std::string& cacheDir,
               const std::string& platform);
    // Stops the loader first (no result or callback after that), then
    // releases the atlas pages and the font texture.
    ~BenchScene();
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    // One frame: clocks and frame rate, finished images into the atlas, sprite
    // motion and the beacon.
    void update(double dt);
    // Pointer phases in window pixels: a tap adds sprites at the pointer, a
    // drag moves the whole field.
    void pointerDown(float x, float y);
    void pointerMove(float x, float y);
    void pointerUp(float x, float y);
    // Draws the whole frame, begin to end, overlay included.
    void drawOverlay();

    // The content path of image i (0-based) of the scene's set.
    static std::string imagePath(int i);
    // The beacon's query path, at most 511 characters.
    std::string beaconPath() const;

    int fps() const { return fps_; }
    std::size_t spriteCount() const { return sprites_.size(); }
    int imagesLoaded() const { return static_cast<int>(images_.size()); }
    int imagesFailed() const { return failed_; }
    int beaconsSent() const { return beaconsSent_; }
    bool beaconInFlight() const { return beaconBusy_->load(); }

private:
    struct Mover {
        float x, y, vx, vy;
        int image;  // index into images_, or -1 for a plain tile
        std::uint32_t color;
    };

    void spawn(int count, float x, float y);
    void takeResults();
    void sendBeacon();

    Renderer& renderer_;
    std::string serverUrl_;
    std::string platform_;
    std::unique_ptr<TextureAtlas> atlas_;
    std::unique_ptr<AssetLoader> loader_;
    GpuTexture font_;
    std::vector<Sprite> images_;
    std::vector<Mover> sprites_;
    int failed_ = 0;
    std::uint32_t seed_ = 12345;

    double clock_ = 0, fpsTime_ = 0, beaconTimer_ = 0;
    int fpsFrames_ = 0, fps_ = 0;
    float panX_ = 0, panY_ = 0;
    bool pressed_ = false, dragged_ = false;
    float pressX_ = 0, pressY_ = 0, lastX_ = 0, lastY_ = 0;

    // Shared with the detached beacon thread, which may outlive the scene.
    std::shared_ptr<std::atomic<bool>> beaconBusy_ = std::make_shared<std::atomic<bool>>(false);
    int beaconsSent_ = 0;
};

} // namespace qz
