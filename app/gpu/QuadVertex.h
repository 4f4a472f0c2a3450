#pragma once
// What the renderer hands to the GPU layer: packed quad vertices and draw
// calls keyed by texture, view and clip rectangle. No graphics API types.
#include <cstdint>

namespace qz::gpu {

class Texture;

// 16 bytes: window/world position, texture coordinates as 16-bit unorm and
// the premultiplied colour (red in the first byte). The fourth colour byte
// is the blend selector: 0 adds, exactly 1 marks a silhouette, anything
// else is the alpha of normal premultiplied blending.
struct QuadVertex {
    float x, y;
    std::uint16_t u, v;
    std::uint8_t r, g, b, a;
};
static_assert(sizeof(QuadVertex) == 16, "the vertex layout is shared with the shader");

constexpr std::uint8_t kSilhouetteAlpha = 1;

// Maps a quad position to window pixels: pixel = position * scale + offset.
struct View {
    float scaleX = 1.0f, scaleY = 1.0f, offsetX = 0.0f, offsetY = 0.0f;
    bool operator==(const View&) const = default;
};

// Window pixels, origin top-left; disabled means the whole target.
struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool enabled = false;
    bool operator==(const ClipRect&) const = default;
};

struct DrawCall {
    Texture* texture = nullptr;
    View view;
    ClipRect clip;
    int firstQuad = 0;  // relative to the vertex array passed with the call list
    int quadCount = 0;
    bool silhouette = false;  // every quad of the call is a silhouette
    bool plain = false;       // every quad of the call is opaque white: the texel as it is
    bool opaque = false;      // every quad's colour has full alpha (and the texture is opaque)
};

} // namespace qz::gpu
