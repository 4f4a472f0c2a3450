// Renderer life cycle and frame submission: uploads, the backdrop blur, the
// UI split with the render hook, presenting, screenshots and counters.
#include "app/render/Renderer.h"

#include <SDL2/SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/render/RendererImpl.h"

namespace qz {

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() { shutdown(); }

void Renderer::setWindowAttributes() { gpu::setWindowAttributes(); }

KeptGpuContext::KeptGpuContext() = default;

KeptGpuContext::~KeptGpuContext() = default;

void KeptGpuContext::clear() { device_.reset(); }

bool Renderer::init(SDL_Window* window) {
    shutdown();
    error_.clear();
    if (!impl_->device.create(window, error_)) {
        SDL_Log("Renderer: falhou ao iniciar a GPU: %s", error_.c_str());
        return false;
    }
    return start(window);
}

bool Renderer::init(SDL_Window* window, KeptGpuContext& kept) {
    if (kept.empty()) return init(window);
    shutdown();
    error_.clear();
    gpu::Device device = std::move(*kept.device_);
    kept.device_.reset();
    if (!device.moveToWindow(window, error_)) {
        // A context that cannot go on to this window is of no further use.
        SDL_Log("Renderer: contexto guardado recusado (%s); outro e criado", error_.c_str());
        return init(window);
    }
    impl_->device = std::move(device);
    return start(window);
}

void Renderer::shutdown(KeptGpuContext& keep) {
    Impl& m = *impl_;
    if (!m.device.valid()) {
        shutdown();
        return;
    }
    // Textures first, through the device that made them; then the window
    // is let go and the context handed over before shutdown would destroy it.
    m.releaseTextures();
    m.device.releaseWindow();
    auto device = std::make_unique<gpu::Device>(std::move(m.device));
    shutdown();
    keep.device_ = std::move(device);
}

bool Renderer::start(SDL_Window* window) {
    impl_->window = window;
    static std::uint64_t devicesMade = 0;
    deviceSerial_ = ++devicesMade;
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
    m.releaseTextures();
    m.device.destroy();
    m.window = nullptr;
    m.vertices.clear();
    m.batches.clear();
    m.steps.clear();
    m.lastFrameKept = m.lastFrameOffscreen = false;
    m.inFrame = false;
    whiteTexture = GpuTexture{};
}

void Renderer::Impl::releaseTextures() {
    uploads.clear();
    for (gpu::Texture* texture : liveTextures) device.destroyTexture(texture);
    liveTextures.clear();
    layerTargets.clear();
    freeReleased();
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
        device.updateTexture(up.texture.texture, up.x, up.y, up.width, up.height, up.pixels.data(),
                             up.blueFirst ? gpu::ChannelOrder::Bgra : gpu::ChannelOrder::Rgba);
    uploads.clear();
}

void Renderer::Impl::dropFrame() {
    vertices.clear();
    batches.clear();
    steps.clear();
    lastFrameKept = false;
    freeReleased();
}

namespace {

// Quads a moved quad may pass over, at most: bounds the overlap checks per
// quad; a quad that would pass over more starts a new draw call instead.
constexpr int kMergeWindow = 128;
// Below this many batches in a range the merge cannot save enough draw
// calls to be worth its checks.
constexpr int kMergeMinBatches = 8;

bool sameKey(const gpu::DrawCall& a, const gpu::DrawCall& b) {
    return a.texture == b.texture && a.silhouette == b.silhouette && a.view == b.view && a.clip == b.clip;
}

} // namespace

// Batches that alternate between atlas pages cost a texture change each.
// Within the range, a quad joins the latest earlier group of its texture
// (view, clip and shader) when it overlaps none of the quads drawn between
// that group and itself: blending then sees, on every pixel, the quads in
// the order they were appended, so the pixels are the same. Boxes are the
// quads' window-pixel bounds grown by a pixel, so rounding never hides an
// overlap.
bool Renderer::Impl::mergeRange(int from, int to) {
    int batchCount = 0, firstQuad = -1, endQuad = 0;
    for (int i = from; i < to; ++i) {
        const RenderBatch& b = batches[static_cast<std::size_t>(i)];
        if (b.quadCount <= 0 || !b.texture) continue;
        ++batchCount;
        if (firstQuad < 0) firstQuad = b.firstQuad;
        endQuad = b.firstQuad + b.quadCount;
    }
    if (batchCount < kMergeMinBatches) return false;
    const int total = endQuad - firstQuad;
    quadGroup.assign(static_cast<std::size_t>(total), -1);
    quadBoxes.resize(static_cast<std::size_t>(total));
    groups.clear();
    groupStart.clear();
    groupReplaces.clear();

    for (int i = from; i < to; ++i) {
        const RenderBatch& b = batches[static_cast<std::size_t>(i)];
        if (b.quadCount <= 0 || !b.texture) continue;
        for (int q = 0; q < b.quadCount; ++q) {
            const int index = b.firstQuad + q - firstQuad;
            const gpu::QuadVertex* v = &vertices[static_cast<std::size_t>(b.firstQuad + q) * 4];
            QuadBox box{v[0].x, v[0].y, v[0].x, v[0].y};
            for (int k = 1; k < 4; ++k) {
                box.x0 = std::min(box.x0, v[k].x);
                box.x1 = std::max(box.x1, v[k].x);
                box.y0 = std::min(box.y0, v[k].y);
                box.y1 = std::max(box.y1, v[k].y);
            }
            // To window pixels (the view scales are never negative in use,
            // but a mirrored view would swap the edges).
            float ax = box.x0 * b.view.scaleX + b.view.offsetX, bx = box.x1 * b.view.scaleX + b.view.offsetX;
            float ay = box.y0 * b.view.scaleY + b.view.offsetY, by = box.y1 * b.view.scaleY + b.view.offsetY;
            box = QuadBox{std::min(ax, bx) - 1.0f, std::min(ay, by) - 1.0f, std::max(ax, bx) + 1.0f,
                          std::max(ay, by) + 1.0f};
            quadBoxes[static_cast<std::size_t>(index)] = box;

            const gpu::DrawCall key{b.texture, b.view, b.clip, 0, 0,
                                    b.silhouettes > 0 && v[0].a == gpu::kSilhouetteAlpha};
            int group = -1;
            const int last = static_cast<int>(groups.size()) - 1;
            auto joins = [&](int g) {
                return sameKey(groups[static_cast<std::size_t>(g)], key) &&
                       (groupReplaces[static_cast<std::size_t>(g)] != 0) == b.replaces;
            };
            if (last >= 0 && joins(last)) {
                group = last;
            } else {
                // The latest earlier group with this key, if the quads after
                // it are few enough to check.
                for (int g = last - 1; g >= 0; --g) {
                    if (index - groupStart[static_cast<std::size_t>(g + 1)] > kMergeWindow) break;
                    if (!joins(g)) continue;
                    bool clear = true;
                    // Every quad of a later group was appended after that
                    // group started.
                    for (int o = groupStart[static_cast<std::size_t>(g + 1)]; o < index && clear; ++o) {
                        if (quadGroup[static_cast<std::size_t>(o)] <= g) continue;
                        const QuadBox& other = quadBoxes[static_cast<std::size_t>(o)];
                        clear = other.x1 <= box.x0 || box.x1 <= other.x0 || other.y1 <= box.y0 || box.y1 <= other.y0;
                    }
                    if (clear) group = g;
                    break;
                }
            }
            // NaN or infinite positions make the boxes meaningless: keep
            // such quads in place.
            if (!(std::isfinite(box.x0) && std::isfinite(box.x1) && std::isfinite(box.y0) && std::isfinite(box.y1)))
                group = last >= 0 && joins(last) ? last : -1;
            if (group < 0) {
                groups.push_back(key);
                groups.back().plain = true;
                groups.back().opaque = b.texture->opaque || b.replaces;
                groupStart.push_back(index);
                groupReplaces.push_back(b.replaces);
                group = static_cast<int>(groups.size()) - 1;
            }
            quadGroup[static_cast<std::size_t>(index)] = group;
            gpu::DrawCall& joined = groups[static_cast<std::size_t>(group)];
            ++joined.quadCount;
            joined.plain = joined.plain && !joined.silhouette && isOpaqueWhite(v[0]);
            joined.opaque = joined.opaque && v[0].a == 255;
        }
    }
    if (static_cast<int>(groups.size()) >= batchCount) return false;   // nothing merged: draw in place

    // Quads in group order, each group in append order.
    int offset = 0;
    for (gpu::DrawCall& g : groups) {
        g.firstQuad = offset;
        offset += g.quadCount;
        g.quadCount = 0;
    }
    merged.resize(static_cast<std::size_t>(offset) * 4);
    for (int index = 0; index < total; ++index) {
        const int group = quadGroup[static_cast<std::size_t>(index)];
        if (group < 0) continue;
        gpu::DrawCall& g = groups[static_cast<std::size_t>(group)];
        std::copy_n(&vertices[static_cast<std::size_t>(firstQuad + index) * 4], 4,
                    &merged[static_cast<std::size_t>(g.firstQuad + g.quadCount) * 4]);
        ++g.quadCount;
    }
    device.drawQuads(merged.data(), offset, groups.data(), static_cast<int>(groups.size()));
    drawCalls += static_cast<int>(groups.size());
    return true;
}

void Renderer::Impl::drawRange(int from, int to) {
    if (mergeRange(from, to)) return;
    calls.clear();
    int firstQuad = -1, endQuad = 0;
    for (int i = from; i < to; ++i) {
        const RenderBatch& b = batches[static_cast<std::size_t>(i)];
        if (b.quadCount <= 0 || !b.texture) continue;
        if (firstQuad < 0) firstQuad = b.firstQuad;
        const int relative = b.firstQuad - firstQuad;
        if (b.silhouettes == 0) {
            calls.push_back(gpu::DrawCall{b.texture, b.view, b.clip, relative, b.quadCount, false, b.tinted == 0,
                                          b.translucent == 0 && (b.texture->opaque || b.replaces)});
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
                                              isSilhouette(runStart), false});
                runStart = q;
            }
        }
        endQuad = b.firstQuad + b.quadCount;
    }
    if (calls.empty()) return;
    drawCalls += static_cast<int>(calls.size());
    device.drawQuads(vertices.data() + static_cast<std::size_t>(firstQuad) * 4, endQuad - firstQuad,
                     calls.data(), static_cast<int>(calls.size()));
}

bool Renderer::Impl::drawOffscreenAgain(int width, int height) {
    if (!device.beginScene(width, height, true)) return false;
    for (const FrameStep& step : steps) runStep(step, false);
    return true;
}

void Renderer::Impl::runStep(const FrameStep& step, bool toWindow) {
    if (step.kind == FrameStep::Draw) {
        drawRange(step.from, step.to);
        return;
    }
    std::uint8_t tint[4];
    encodeColor(backdropTint, false, tint);
    device.blurScene(tint[0], tint[1], tint[2], tint[3], toWindow);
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
    // The interface runs before the frame's target is bound: the layers it
    // paints then switch targets before any quad of the frame, not in the
    // middle of it (a software rasteriser flushes all it has queued at a
    // switch). Its quads are drawn at the split point all the same.
    const int hookFirst = count;
    int hookEnd = count;
    m.submitting = true;
    if (m.device.valid() && m.renderHook) {
        // The documents draw in window pixels, whatever view the game left.
        m.view = gpu::View{};
        m.clip = gpu::ClipRect{};
        m.startEmptyBatch();
        m.renderHook();
        hookEnd = static_cast<int>(m.batches.size());
    }
    // Straight to the window, even when a screenshot reads the frame back:
    // the window holds it until it is presented. Drawn off-screen, a shot
    // would cost a target of the window's size, a copy of all of it to the
    // window, and the switch to that target, where a software rasteriser
    // finishes the work it has queued so far at once. A backdrop frame
    // starts off-screen and goes on in the window after its blur, unless
    // it is read back: the scene target then holds it whole.
    const bool shot = !screenshotPath_.empty();
    const bool offscreen = shot && backdrop >= 0;
    if (!m.device.valid() || !m.device.beginScene(windowWidth, windowHeight, offscreen || backdrop >= 0)) {
        m.submitting = false;
        m.dropFrame();
        return;
    }
    // Textures made or filled so far, the interface's included, are ready
    // before their first use.
    m.applyUploads();
    m.steps.clear();
    m.drawCalls = 0;

    int drawn = 0;
    auto step = [&](FrameStep::Kind kind, int from, int to) {
        m.steps.push_back(FrameStep{kind, from, to});
        m.runStep(m.steps.back(), !offscreen);
    };
    auto runHook = [&] { step(FrameStep::Draw, hookFirst, hookEnd); };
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
    frameDrawCalls = m.drawCalls;
    m.submitting = false;

    bool drawnOffscreen = offscreen;
    if (shot) {
        std::string path = std::move(screenshotPath_);
        screenshotPath_.clear();
        // Into the kept buffer, in the order the file takes: a BMP holds
        // its rows bottom first, as GL gives them, and blue first, as the
        // scene is stored, so the read-back is the file's pixels as they are.
        const bool bmp = isBmpName(path);
        const gpu::RowOrder rows = bmp ? gpu::RowOrder::BottomFirst : gpu::RowOrder::TopFirst;
        const gpu::ChannelOrder channels = bmp ? gpu::ChannelOrder::Bgra : gpu::ChannelOrder::Rgba;
        int w = 0, h = 0;
        bool read = false;
        if (!offscreen) {
            read = m.device.readWindow(m.shotPixels, w, h, rows, channels) && w == windowWidth && h == windowHeight;
            if (!read) {
                // A window that cannot be read at the frame's size: the
                // frame is drawn again off-screen and read from there.
                drawnOffscreen = m.drawOffscreenAgain(windowWidth, windowHeight);
                read = drawnOffscreen && m.device.readScene(m.shotPixels, w, h, rows, channels);
            }
        } else {
            read = m.device.readScene(m.shotPixels, w, h, rows, channels);
        }
        const bool written = read && (bmp ? writeBmpRows(path, w, h, m.shotPixels, true, true)
                                          : writeScreenshotFile(path, w, h, m.shotPixels));
        if (!written) SDL_Log("Captura de tela falhou: %s", path.c_str());
    }
    m.device.present();
    // The batches stay until the next frame starts, so that a read-back
    // can draw this frame again off-screen.
    m.lastFrameKept = true;
    m.lastFrameOffscreen = drawnOffscreen;
}

std::uint64_t Renderer::framesFlushed() const { return impl_->device.framesFlushed(); }

std::uint64_t Renderer::framesAtWork() const { return impl_->device.framesAtWork(); }

bool isBmpName(const std::string& path) {
    constexpr char suffix[] = ".bmp";
    const std::size_t n = sizeof(suffix) - 1;
    if (path.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != suffix[i]) return false;
    return true;
}

namespace {

void put16(std::uint8_t*& out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out += 2;
}

void put32(std::uint8_t*& out, std::uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}

}  // namespace

// The 32-bit layout with a version 4 header and channel masks (readers
// ignore the alpha of a plain 32-bit bitmap), rows bottom first, each pixel
// blue, green, red, alpha. Pixels already in that order go to the file as
// they are, others a row at a time: a pixel at a time through a small
// buffer cost about as much as drawing the frame.
bool writeBmpRows(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                  bool bottomFirst, bool blueFirst) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() < rowBytes * static_cast<std::size_t>(height)) return false;
    constexpr std::uint32_t kFileHeader = 14, kInfoHeader = 108;
    std::uint8_t header[kFileHeader + kInfoHeader];
    std::uint8_t* p = header;
    *p++ = 'B';
    *p++ = 'M';
    put32(p, kFileHeader + kInfoHeader + static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(height)));
    put32(p, 0);  // two reserved words
    put32(p, kFileHeader + kInfoHeader);
    put32(p, kInfoHeader);
    put32(p, static_cast<std::uint32_t>(width));
    put32(p, static_cast<std::uint32_t>(height));
    put16(p, 1);   // planes
    put16(p, 32);  // bits a pixel
    put32(p, 3);   // bit fields
    for (int i = 0; i < 5; ++i) put32(p, 0);  // image size, resolution, palette
    put32(p, 0x00FF0000u);
    put32(p, 0x0000FF00u);
    put32(p, 0x000000FFu);
    put32(p, 0xFF000000u);
    for (int i = 0; i < 13; ++i) put32(p, 0);  // colour space, its end points and gamma
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(header, 1, sizeof(header), file) == sizeof(header);
    if (bottomFirst && blueFirst) {
        const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
        ok = ok && std::fwrite(rgba.data(), 1, bytes, file) == bytes;
        return std::fclose(file) == 0 && ok;
    }
    std::vector<std::uint8_t> row(rowBytes);
    for (int j = 0; ok && j < height; ++j) {
        const std::uint8_t* src = rgba.data() + rowBytes * static_cast<std::size_t>(bottomFirst ? j : height - 1 - j);
        std::uint8_t* dst = row.data();
        // A pixel a word: red and blue trade places unless they are in the
        // file's order already; green and alpha stay.
        for (int i = 0; i < width; ++i, src += 4, dst += 4) {
            std::uint8_t px[4];
            std::memcpy(px, src, 4);
            if (!blueFirst) std::swap(px[0], px[2]);
            std::memcpy(dst, px, 4);
        }
        ok = std::fwrite(row.data(), 1, rowBytes, file) == rowBytes;
    }
    return std::fclose(file) == 0 && ok;
}

// The test hooks name their shots ".bmp"; everything else is written as PNG.
bool writeScreenshotFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    if (isBmpName(path)) return writeBmpRows(path, width, height, rgba, false, false);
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
        if (!m.drawOffscreenAgain(windowWidth, windowHeight)) return pixels;
        m.lastFrameOffscreen = true;
    }
    m.device.readScene(pixels, width, height);
    return pixels;
}

bool Renderer::readPresentedPixels(std::vector<std::uint8_t>& pixels, int& width, int& height) {
    Impl& m = *impl_;
    // Nothing draws into the window between a frame's present and the next
    // frame's start, so a surface that keeps the presented frame holds it
    // still, whichever target it was drawn in.
    if (m.lastFrameKept && m.device.valid() && m.device.windowKeepsFrame() &&
        m.device.readWindow(pixels, width, height) && width == windowWidth && height == windowHeight)
        return true;
    pixels = readPixels(width, height);
    return !pixels.empty();
}

std::vector<std::uint8_t> Renderer::readWindowPixels(int& width, int& height) {
    std::vector<std::uint8_t> pixels;
    impl_->device.readWindow(pixels, width, height);
    return pixels;
}

} // namespace qz
