#pragma once
// A GPU texture handle held by value. RGBA8, premultiplied alpha, sampled.
// A null texture pointer means "no texture": drawing with it does nothing.

namespace qz {

namespace gpu { class Texture; }

struct GpuTexture {
    gpu::Texture* texture = nullptr;
    int width = 0;
    int height = 0;

    explicit operator bool() const { return texture != nullptr; }
};

} // namespace qz
