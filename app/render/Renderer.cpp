// Renderer life cycle and frame submission: uploads, the backdrop blur, the
// UI split with the render hook, presenting, screenshots and counters.
#include "app/render/Renderer.h"

#include <SDL2/SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/render/RendererImpl.h"

namespace qz {

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() { shutdown(); }

void Renderer::setWindowAttributes() { gpu::setWindowAttributes(); }

bool Renderer::init(SDL_Window* window) {
    shutdown();
    error_.clear();
    if (!impl_->device.create(window, error_)) {
        SDL_Log("Renderer: falhou ao iniciar a GPU: %s", error_.c_str());
        return false;
    }
    impl_->window = window;
    // The size is known before the first frame for code that lays out early.
    SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
    whiteTexture = createTexture(4, 4);
    if (!whiteTexture) {
        error_ = "white texture";
        shutdown();
        return false;
    }
    const std::vector<std::uint8_t> white(4 * 4 * 4, 0xFF);
    impl_->device.updateTexture(whiteTexture.texture, 0, 0, 4, 4, white.data());
    return true;
}

void Renderer::shutdown() {
    Impl& m = *impl_;
    m.uploads.clear();
    for (gpu::Texture* texture : m.liveTextures) m.device.destroyTexture(texture);
    m.liveTextures.clear();
    m.freeReleased();
    m.device.destroy();
    m.window = nullptr;
    m.vertices.clear();
    m.batches.clear();
    m.steps.clear();
    m.lastFrameKept = m.lastFrameOffscreen = false;
    m.inFrame = false;
    whiteTexture = GpuTexture{};
}

bool Renderer::ready() const { return impl_->device.valid(); }

bool Renderer::beginFrame() {
    Impl& m = *impl_;
    m.inFrame = false;
    if (!m.device.valid()) return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m.window, &w, &h);
    windowWidth = w;
    windowHeight = h;
    // Quads drawn while no frame can be shown are dropped each time, so
    // they never pile up (a minimised window).
    m.dropFrame();
    if (w <= 0 || h <= 0) return false;
    m.view = gpu::View{};
    m.clip = gpu::ClipRect{};
    m.uiSplit = -1;
    m.backdropMark = -1;
    m.inFrame = true;
    return true;
}

void Renderer::Impl::applyUploads() {
    for (const TextureUpload& up : uploads)
        device.updateTexture(up.texture.texture, up.x, up.y, up.width, up.height, up.pixels.data());
    uploads.clear();
}

void Renderer::Impl::dropFrame() {
    vertices.clear();
    batches.clear();
    steps.clear();
    lastFrameKept = false;
    freeReleased();
}

void Renderer::Impl::drawRange(int from, int to) {
    calls.clear();
    int firstQuad = -1, endQuad = 0;
    for (int i = from; i < to; ++i) {
        const RenderBatch& b = batches[static_cast<std::size_t>(i)];
        if (b.quadCount <= 0 || !b.texture) continue;
        if (firstQuad < 0) firstQuad = b.firstQuad;
        const int relative = b.firstQuad - firstQuad;
        if (b.silhouettes == 0) {
            calls.push_back(gpu::DrawCall{b.texture, b.view, b.clip, relative, b.quadCount, false});
        } else {
            // Silhouettes draw with their own shader: split the batch into
            // runs of one kind, in order.
            int runStart = 0;
            auto isSilhouette = [&](int q) {
                return vertices[static_cast<std::size_t>(b.firstQuad + q) * 4].a == gpu::kSilhouetteAlpha;
            };
            for (int q = 1; q <= b.quadCount; ++q) {
                if (q < b.quadCount && isSilhouette(q) == isSilhouette(runStart)) continue;
                calls.push_back(gpu::DrawCall{b.texture, b.view, b.clip, relative + runStart, q - runStart,
                                              isSilhouette(runStart)});
                runStart = q;
            }
        }
        endQuad = b.firstQuad + b.quadCount;
    }
    if (calls.empty()) return;
    device.drawQuads(vertices.data() + static_cast<std::size_t>(firstQuad) * 4, endQuad - firstQuad,
                     calls.data(), static_cast<int>(calls.size()));
}

void Renderer::Impl::runStep(const FrameStep& step) {
    if (step.kind == FrameStep::Draw) {
        drawRange(step.from, step.to);
        return;
    }
    std::uint8_t tint[4];
    encodeColor(backdropTint, false, tint);
    device.blurScene(tint[0], tint[1], tint[2], tint[3]);
}

void Renderer::endFrame() {
    Impl& m = *impl_;
    if (!m.inFrame) return;
    m.inFrame = false;
    const int count = static_cast<int>(m.batches.size());
    const int split = m.uiSplit >= 0 ? std::min(m.uiSplit, count) : count;
    int backdrop = -1;
    if (m.backdropMark > 0) {
        const int mark = std::min(m.backdropMark, count);
        for (int i = 0; i < mark; ++i)
            if (m.batches[static_cast<std::size_t>(i)].quadCount > 0) { backdrop = mark; break; }
    }
    // Straight to the window unless the frame is read back or blurred.
    const bool offscreen = !screenshotPath_.empty() || backdrop >= 0;
    if (!m.device.valid() || !m.device.beginScene(windowWidth, windowHeight, offscreen)) {
        m.dropFrame();
        return;
    }
    m.submitting = true;
    m.applyUploads();
    m.steps.clear();

    int drawn = 0;
    auto step = [&](FrameStep::Kind kind, int from, int to) {
        m.steps.push_back(FrameStep{kind, from, to});
        m.runStep(m.steps.back());
    };
    auto runHook = [&] {
        if (!m.renderHook) return;
        const int first = static_cast<int>(m.batches.size());
        // The documents draw in window pixels, whatever view the game left.
        m.view = gpu::View{};
        m.clip = gpu::ClipRect{};
        m.startEmptyBatch();
        m.renderHook();
        // Textures the interface creates while drawing are filled before
        // their first use.
        m.applyUploads();
        step(FrameStep::Draw, first, static_cast<int>(m.batches.size()));
    };
    if (backdrop >= 0 && backdrop <= split) {
        step(FrameStep::Draw, 0, backdrop);
        step(FrameStep::Blur, 0, 0);
        drawn = backdrop;
    }
    step(FrameStep::Draw, drawn, split);
    drawn = split;
    if (backdrop > split) {
        runHook();
        step(FrameStep::Draw, drawn, backdrop);
        step(FrameStep::Blur, 0, 0);
        drawn = backdrop;
    } else {
        runHook();
    }
    step(FrameStep::Draw, drawn, count);

    frameBatches = static_cast<int>(std::count_if(m.batches.begin(), m.batches.end(),
                                                  [](const RenderBatch& b) { return b.quadCount > 0; }));
    frameQuads = m.quadCount();
    m.submitting = false;

    if (!screenshotPath_.empty()) {
        std::string path = std::move(screenshotPath_);
        screenshotPath_.clear();
        int w = 0, h = 0;
        std::vector<std::uint8_t> pixels;
        if (!m.device.readScene(pixels, w, h) || !writeScreenshotFile(path, w, h, pixels))
            SDL_Log("Captura de tela falhou: %s", path.c_str());
    }
    m.device.present();
    // The batches stay until the next frame starts, so that a read-back
    // can draw this frame again off-screen.
    m.lastFrameKept = true;
    m.lastFrameOffscreen = offscreen;
}

namespace {

bool endsWithNoCase(const std::string& text, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i]) return false;
    return true;
}

}  // namespace

// The test hooks name their shots ".bmp"; everything else is written as PNG.
bool writeScreenshotFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    if (endsWithNoCase(path, ".bmp")) return stbi_write_bmp(path.c_str(), width, height, 4, rgba.data()) != 0;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

void Renderer::requestScreenshot(const std::string& path) { screenshotPath_ = path; }

std::vector<std::uint8_t> Renderer::readPixels(int& width, int& height) {
    Impl& m = *impl_;
    std::vector<std::uint8_t> pixels;
    width = height = 0;
    if (!m.lastFrameKept || !m.device.valid()) return pixels;
    // A frame that went straight to the window is drawn once more into the
    // scene target: the window's pixels are not kept after presenting.
    if (!m.lastFrameOffscreen) {
        if (!m.device.beginScene(windowWidth, windowHeight, true)) return pixels;
        for (const FrameStep& step : m.steps) m.runStep(step);
        m.lastFrameOffscreen = true;
    }
    m.device.readScene(pixels, width, height);
    return pixels;
}

std::vector<std::uint8_t> Renderer::readWindowPixels(int& width, int& height) {
    std::vector<std::uint8_t> pixels;
    impl_->device.readWindow(pixels, width, height);
    return pixels;
}

} // namespace qz
