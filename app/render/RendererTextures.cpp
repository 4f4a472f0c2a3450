// Texture creation, queued uploads and release.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "app/render/RendererImpl.h"

namespace qz {

GpuTexture Renderer::createTexture(int width, int height) { return impl_->makeTexture(width, height, Impl::Fill::Clear); }

// The texture reports its full height from the start, but its storage may hold fewer rows;
// reserveRows asks for more before they are written.
GpuTexture Renderer::createUnfilledTexture(int width, int height) {
    return impl_->makeTexture(width, height, Impl::Fill::Growing);
}

// Each texture made here is entered in liveTextures, the set the upload, reserve, size and release
// methods look a handle up in before they touch its texture. On failure the handle returned is
// empty and nothing is registered.
GpuTexture Renderer::Impl::makeTexture(int width, int height, Fill fill) {
    std::string reason;
    gpu::Texture* texture = nullptr;
    if (device.valid())
        texture = fill == Fill::Growing ? device.createGrowingTexture(width, height, reason)
                                        : device.createTexture(width, height, reason, fill == Fill::Clear);
    if (!texture) {
        // Still empty when the device is not valid, since neither create call ran.
        if (reason.empty()) reason = "no GPU device";
        SDL_Log("Textura %dx%d falhou: %s", width, height, reason.c_str());
        return GpuTexture{};
    }
    liveTextures.insert(texture);
    return GpuTexture{texture, width, height};
}

GpuTexture Renderer::createTexture(int width, int height, const std::vector<std::uint8_t>& rgba) {
    return createTexture(width, height, rgba.data(), rgba.size());
}

GpuTexture Renderer::createTexture(int width, int height, const std::uint8_t* rgba, std::size_t bytes) {
    // Negative sizes count as 0, as a cast to size_t would turn them into huge ones. A 2x3 image
    // needs 2 * 3 * 4 = 24 bytes.
    const std::size_t needed =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
    // Too few bytes still give a texture, a cleared one, rather than a read past the end of the
    // data.
    if (bytes < needed) {
        GpuTexture made = createTexture(width, height);
        SDL_Log("Textura: envio ignorado (%dx%d em %d,%d, textura %dx%d, %zu bytes)", width, height, 0, 0, width,
                height, bytes);
        return made;
    }
    // No clearing is needed because the update below writes every texel. It goes straight to the
    // device, not through the upload queue.
    GpuTexture made = impl_->makeTexture(width, height, Impl::Fill::Undefined);
    if (made) impl_->device.updateTexture(made.texture, 0, 0, width, height, rgba);
    return made;
}

bool Renderer::reserveRows(const GpuTexture& tex, int rows) {
    gpu::Texture* texture = tex.texture;
    if (!texture || !impl_->liveTextures.count(texture)) return false;
    std::string reason;
    if (impl_->device.reserveRows(texture, rows, reason)) return true;
    SDL_Log("Textura %dx%d: sem espaco para %d linhas (%s)", texture->width, texture->height, rows, reason.c_str());
    return false;
}

std::size_t Renderer::textureBytes(const GpuTexture& tex) const {
    const gpu::Texture* texture = tex.texture;
    if (!texture || !impl_->liveTextures.count(const_cast<gpu::Texture*>(texture))) return 0;
    // Counts the rows held, not the height: a 4096x4096 texture holding 256 rows counts 4096 * 256
    // * 4 bytes, 4 MB.
    return static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->rowsHeld()) * 4;
}

void Renderer::uploadTexture(TextureUpload upload) {
    gpu::Texture* texture = upload.texture.texture;
    // Handles are plain copies and can outlive their texture, so this lookup must come before the
    // size checks below read through the pointer.
    if (!texture || !impl_->liveTextures.count(texture)) return;
    const std::size_t needed = static_cast<std::size_t>(std::max(upload.width, 0)) *
                               static_cast<std::size_t>(std::max(upload.height, 0)) * 4;
    if (upload.width <= 0 || upload.height <= 0 || upload.x < 0 || upload.y < 0 ||
        upload.x + upload.width > texture->width || upload.y + upload.height > texture->height ||
        upload.pixels.size() < needed) {
        SDL_Log("Textura: envio ignorado (%dx%d em %d,%d, textura %dx%d, %zu bytes)", upload.width,
                upload.height, upload.x, upload.y, texture->width, texture->height, upload.pixels.size());
        return;
    }
    impl_->uploads.push_back(std::move(upload));
}

void Renderer::uploadTexture(const GpuTexture& tex, int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (!tex.texture || !rgba || w <= 0 || h <= 0) return;
    TextureUpload upload;
    upload.texture = tex;
    upload.x = x;
    upload.y = y;
    upload.width = w;
    upload.height = h;
    // The pixels are copied, rows packed without gaps, so the caller's buffer need not outlive
    // this call.
    upload.pixels.assign(rgba, rgba + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    uploadTexture(std::move(upload));
}

void Renderer::releaseTexture(GpuTexture& tex) {
    gpu::Texture* texture = tex.texture;
    tex = GpuTexture{};
    if (!texture) return;
    auto& queue = impl_->uploads;
    // Uploads still queued for this texture go first, or applying them later would write to a
    // destroyed one.
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [texture](const TextureUpload& up) { return up.texture.texture == texture; }),
                queue.end());
    // Copies of a handle may be released more than once; only the first
    // release frees it.
    if (!impl_->liveTextures.erase(texture)) return;
    // Recorded batches may still draw with the texture, so while there are any it is only listed,
    // and freeReleased destroys it.
    if (impl_->batches.empty()) impl_->device.destroyTexture(texture);
    else impl_->releasedInFrame.push_back(texture);
}

int Renderer::pendingUploadCount() const { return static_cast<int>(impl_->uploads.size()); }

// Call only once no batch that uses these textures is left to draw.
void Renderer::Impl::freeReleased() {
    for (gpu::Texture* texture : releasedInFrame) device.destroyTexture(texture);
    releasedInFrame.clear();
}

} // namespace qz
