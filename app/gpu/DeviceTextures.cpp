#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/gpu/DeviceState.h"

namespace qz::gpu {

namespace {

// Textures are stored blue first: the software rasteriser's fast span
// path only samples that layout, and a BGRA upload matches it byte for
// byte. The renderer still hands over RGBA; uploads swap the two channels.
constexpr GLenum kStoredOrder = GL_BGRA;

// The most zeros a new texture's transparent fill goes up from at once.
constexpr std::size_t kZeroBandBytes = std::size_t{1} << 20;
// The most texels an upload reorders at once (below the allocator's
// threshold for blocks of their own, so the scratch stays in its heap).
constexpr std::size_t kSwapBandBytes = std::size_t{192} << 10;

void setSampling(GlApi& gl) {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

std::string glErrorText(GLenum code) {
    switch (code) {
    case GL_OUT_OF_MEMORY: return "out of video memory";
    case GL_INVALID_VALUE: return "invalid size";
    default: {
        char text[32];
        std::snprintf(text, sizeof text, "GL error 0x%04X", code);
        return text;
    }
    }
}

// A growing texture's storage: its height divided by a power of two, no
// fewer rows than this, so that it grows a few times at most. A texture of
// less than twice this height holds all its rows from the start.
constexpr int kLeastGrowingRows = 512;

// The rows a growing texture of this height stores to hold its first
// `rows`: the least of height, height / 2, height / 4 ... (while the
// division is exact and leaves kLeastGrowingRows or more) that is enough.
// The sampling scale height / stored rows is then a power of two, which
// multiplies texture coordinates without rounding them.
int storageRows(int height, int rows) {
    int stored = height;
    while (stored % 2 == 0 && stored / 2 >= kLeastGrowingRows && stored / 2 >= rows) stored /= 2;
    return stored;
}

} // namespace

Texture* Device::createGrowingTexture(int width, int height, std::string& error) {
    if (state_ && (height <= 0 || height > state_->maxTextureSize)) {
        error = "size outside 1.." + std::to_string(state_->maxTextureSize);
        return nullptr;
    }
    Texture* texture = createTexture(width, storageRows(height, 1), error, false);
    if (!texture) return nullptr;
    texture->height = height;
    texture->storedRows = storageRows(height, 1);
    return texture;
}

bool Device::reserveRows(Texture* texture, int rows, std::string& error) {
    if (!state_ || !texture) {
        error = "no GPU device";
        return false;
    }
    // Every other texture holds all its rows already.
    if (rows <= texture->rowsHeld() || texture->rowsHeld() >= texture->height) return true;
    State& s = *state_;
    GlApi& gl = s.gl;
    const int stored = storageRows(texture->height, std::min(rows, texture->height));
    const int held = texture->rowsHeld();
    s.makeCurrent();
    while (gl.GetError() != GL_NO_ERROR) {}
    // The rows held so far come along through memory: copying them on the
    // GPU would make the old texture a framebuffer attachment, and that
    // costs the software rasteriser a wait for every later bind of it.
    const std::size_t heldBytes = static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(held) * 4;
    std::unique_ptr<void, decltype(&std::free)> kept(std::malloc(heldBytes), &std::free);
    if (!kept) {
        error = "out of memory";
        return false;
    }
    gl.BindTexture(GL_TEXTURE_2D, texture->name);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.GetTexImage(GL_TEXTURE_2D, 0, kStoredOrder, GL_UNSIGNED_BYTE, kept.get());
    GLuint name = 0;
    gl.GenTextures(1, &name);
    gl.BindTexture(GL_TEXTURE_2D, name);
    setSampling(gl);
    if (texture->nearest) {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, stored, 0, kStoredOrder, GL_UNSIGNED_BYTE, nullptr);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width, held, kStoredOrder, GL_UNSIGNED_BYTE, kept.get());
    const GLenum code = gl.GetError();
    if (code != GL_NO_ERROR) {
        gl.DeleteTextures(1, &name);
        gl.BindTexture(GL_TEXTURE_2D, texture->name);
        error = glErrorText(code);
        return false;
    }
    gl.DeleteTextures(1, &texture->name);
    texture->name = name;
    texture->storedRows = stored;
    s.stamp(texture);
    return true;
}

Texture* Device::createTexture(int width, int height, std::string& error, bool cleared) {
    if (!state_) {
        error = "no GPU device";
        return nullptr;
    }
    State& s = *state_;
    if (width <= 0 || height <= 0 || width > s.maxTextureSize || height > s.maxTextureSize) {
        error = "size outside 1.." + std::to_string(s.maxTextureSize);
        return nullptr;
    }
    s.makeCurrent();
    GlApi& gl = s.gl;
    while (gl.GetError() != GL_NO_ERROR) {}
    GLuint name = 0;
    gl.GenTextures(1, &name);
    gl.BindTexture(GL_TEXTURE_2D, name);
    setSampling(gl);
    // New storage is undefined; atlas padding and partly filled pages rely
    // on it starting transparent. The zeros come with uploads rather than
    // from a clear through a framebuffer: once a texture has been a
    // framebuffer attachment, the software rasteriser ends its pending
    // work (waking all its threads) every time that texture is bound for
    // sampling, which is between any two draws that switch pages. They go
    // up a band of rows at a time from one small block: zeros for the whole
    // texture (64 MB for a large atlas page) would be that much fresh
    // memory, faulted in page by page as the upload reads it, for nothing.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const int bandRows = static_cast<int>(
        std::clamp<std::size_t>(kZeroBandBytes / rowBytes, 1, static_cast<std::size_t>(height)));
    std::unique_ptr<void, decltype(&std::free)> zeros(
        cleared ? std::calloc(rowBytes * static_cast<std::size_t>(bandRows), 1) : nullptr, &std::free);
    if (cleared && !zeros) {
        gl.DeleteTextures(1, &name);
        error = "out of memory";
        return nullptr;
    }
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, kStoredOrder, GL_UNSIGNED_BYTE,
                  bandRows == height ? zeros.get() : nullptr);
    if (cleared && bandRows < height)
        for (int y = 0; y < height; y += bandRows)
            gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(bandRows, height - y), kStoredOrder,
                             GL_UNSIGNED_BYTE, zeros.get());
    GLenum code = gl.GetError();
    if (code != GL_NO_ERROR) {
        gl.DeleteTextures(1, &name);
        error = glErrorText(code);
        return nullptr;
    }

    auto* texture = new Texture;
    texture->width = width;
    texture->height = height;
    texture->name = name;
    s.stamp(texture);
    return texture;
}

void Device::sampleNearest(Texture* texture) {
    if (!state_ || !texture) return;
    state_->makeCurrent();
    GlApi& gl = state_->gl;
    gl.BindTexture(GL_TEXTURE_2D, texture->name);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    texture->nearest = true;
    state_->stamp(texture);
}

void Device::destroyTexture(Texture* texture) {
    if (!texture) return;
    if (state_) {
        state_->makeCurrent();
        auto fb = state_->layerFramebuffers.find(texture);
        if (fb != state_->layerFramebuffers.end()) {
            state_->gl.DeleteFramebuffers(1, &fb->second);
            state_->layerFramebuffers.erase(fb);
        }
        state_->gl.DeleteTextures(1, &texture->name);
    }
    delete texture;
}

void Device::updateTexture(Texture* texture, int x, int y, int w, int h, const std::uint8_t* pixels,
                           ChannelOrder channels) {
    if (!state_ || !texture || !pixels || w <= 0 || h <= 0) return;
    State& s = *state_;
    if (y + h > texture->rowsHeld()) {
        std::string error;
        if (!reserveRows(texture, y + h, error)) {
            SDL_Log("Textura %dx%d: sem espaco para %d linhas (%s); envio ignorado", texture->width,
                    texture->height, y + h, error.c_str());
            return;
        }
    }
    s.makeCurrent();
    s.gl.BindTexture(GL_TEXTURE_2D, texture->name);
    s.gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (channels == ChannelOrder::Rgba) {
        // Red and blue trade places, a texel at a time as one word, in
        // bands of rows: a scratch as large as the largest picture ever
        // uploaded would stay that large for the rest of the run.
        const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
        const int bandRows = static_cast<int>(std::clamp<std::size_t>(kSwapBandBytes / rowBytes, 1, static_cast<std::size_t>(h)));
        s.uploadScratch.resize(rowBytes * static_cast<std::size_t>(bandRows));
        std::uint8_t* out = s.uploadScratch.data();
        for (int band = 0; band < h; band += bandRows) {
            const int rows = std::min(bandRows, h - band);
            const std::uint8_t* in = pixels + rowBytes * static_cast<std::size_t>(band);
            const std::size_t bandBytes = rowBytes * static_cast<std::size_t>(rows);
            for (std::size_t i = 0; i < bandBytes; i += 4) {
                std::uint32_t texel = 0;
                std::memcpy(&texel, in + i, 4);
                if constexpr (std::endian::native == std::endian::little)
                    texel = (texel & 0xFF00FF00u) | ((texel >> 16) & 0xFFu) | ((texel & 0xFFu) << 16);
                else
                    texel = (texel & 0x00FF00FFu) | ((texel >> 16) & 0xFF00u) | ((texel & 0xFF00u) << 16);
                std::memcpy(out + i, &texel, 4);
            }
            s.gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y + band, w, rows, kStoredOrder, GL_UNSIGNED_BYTE, out);
        }
    } else {
        s.gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, kStoredOrder, GL_UNSIGNED_BYTE, pixels);
    }
    s.stamp(texture);
    // A texture is known opaque only after one upload has covered all of it
    // with opaque texels; texels outside an upload keep what they had. Alpha
    // is the fourth byte in either order, and white has all four at 255.
    const bool whole = x <= 0 && y <= 0 && x + w >= texture->width && y + h >= texture->height;
    if (whole || texture->opaque) {
        bool opaque = true;
        for (std::size_t i = 3; i < bytes && opaque; i += 4) opaque = pixels[i] == 255;
        texture->opaque = opaque;
    }
    if (whole || texture->white) {
        bool white = true;
        for (std::size_t i = 0; i < bytes && white; ++i) white = pixels[i] == 255;
        texture->white = white;
    }
}

bool Device::State::ensureTarget(RenderTarget& target, int width, int height) {
    if (target.framebuffer && target.texture.width == width && target.texture.height == height)
        return true;
    destroyTarget(target);
    gl.GenTextures(1, &target.texture.name);
    gl.BindTexture(GL_TEXTURE_2D, target.texture.name);
    setSampling(gl);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, kStoredOrder, GL_UNSIGNED_BYTE, nullptr);
    gl.GenFramebuffers(1, &target.framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture.name, 0);
    target.texture.width = width;
    target.texture.height = height;
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        destroyTarget(target);
        return false;
    }
    return true;
}

void Device::State::destroyTarget(RenderTarget& target) {
    if (target.framebuffer) gl.DeleteFramebuffers(1, &target.framebuffer);
    if (target.texture.name) gl.DeleteTextures(1, &target.texture.name);
    target = RenderTarget{};
}

} // namespace qz::gpu
