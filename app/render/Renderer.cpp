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
    m.vertices.clear();
    m.batches.clear();
    m.freeReleased();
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

void Renderer::Impl::drawRange(int from, int to) {
    calls.clear();
    int firstQuad = -1, endQuad = 0;
    for (int i = from; i < to; ++i) {
        const RenderBatch& b = batches[static_cast<std::size_t>(i)];
        if (b.quadCount <= 0 || !b.texture) continue;
        if (firstQuad < 0) firstQuad = b.firstQuad;
        calls.push_back(gpu::DrawCall{b.texture, b.view, b.clip, b.firstQuad - firstQuad, b.quadCount});
        endQuad = b.firstQuad + b.quadCount;
    }
    if (calls.empty()) return;
    device.drawQuads(vertices.data() + static_cast<std::size_t>(firstQuad) * 4, endQuad - firstQuad,
                     calls.data(), static_cast<int>(calls.size()));
}

void Renderer::endFrame() {
    Impl& m = *impl_;
    if (!m.inFrame) return;
    m.inFrame = false;
    if (!m.device.valid() || !m.device.beginScene(windowWidth, windowHeight)) {
        m.batches.clear();
        m.vertices.clear();
        m.freeReleased();
        return;
    }
    m.submitting = true;
    m.applyUploads();

    const int count = static_cast<int>(m.batches.size());
    const int split = m.uiSplit >= 0 ? std::min(m.uiSplit, count) : count;
    int backdrop = -1;
    if (m.backdropMark > 0) {
        const int mark = std::min(m.backdropMark, count);
        for (int i = 0; i < mark; ++i)
            if (m.batches[static_cast<std::size_t>(i)].quadCount > 0) { backdrop = mark; break; }
    }

    int drawn = 0;
    auto blur = [&] {
        std::uint8_t tint[4];
        encodeColor(m.backdropTint, false, tint);
        m.device.blurScene(tint[0], tint[1], tint[2], tint[3]);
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
        m.drawRange(first, static_cast<int>(m.batches.size()));
    };
    if (backdrop >= 0 && backdrop <= split) {
        m.drawRange(0, backdrop);
        blur();
        drawn = backdrop;
    }
    m.drawRange(drawn, split);
    drawn = split;
    if (backdrop > split) {
        runHook();
        m.drawRange(drawn, backdrop);
        blur();
        drawn = backdrop;
    } else {
        runHook();
    }
    m.drawRange(drawn, count);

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
    m.batches.clear();
    m.vertices.clear();
    m.freeReleased();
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
    std::vector<std::uint8_t> pixels;
    impl_->device.readScene(pixels, width, height);
    return pixels;
}

} // namespace qz
