#pragma once
// A texture owned by the GPU layer. Renderer code holds pointers to it (in
// qz::GpuTexture) and never looks inside beyond the size.
namespace qz::gpu {

class Texture {
public:
    int width = 0;
    int height = 0;
    unsigned int name = 0;  // the graphics API's object name
    // Rows that have storage, from the top. A texture made unfilled holds
    // only the rows its uploads have reached so far, in steps of a power of
    // two of its height, and is sampled as if it held all of them (see
    // Device::createTexture); 0 means all rows, as every other texture has.
    int storedRows = 0;
    int rowsHeld() const { return storedRows > 0 ? storedRows : height; }
    // Every texel has full alpha: set by an upload that fills the whole
    // texture with opaque pixels, cleared by any upload with a translucent
    // one. Draws of opaque quads from such a texture need no blending.
    bool opaque = false;
    // Every texel is opaque white (the same rules): sampling it gives 1 at
    // every coordinate, so draws of it need the colour alone.
    bool white = false;
    // Sampled at the nearest texel (Device::sampleNearest), not filtered.
    bool nearest = false;
    // Changes whenever what sampling the texture gives may change (made,
    // uploaded to, drawn into as a layer, filtered otherwise), and is never
    // the same for two textures: a frame's unchanged ground is recognised
    // by it. Zero for the device's own targets, which are drawn into
    // without it; nothing drawn from one is kept.
    unsigned long long version = 0;
};

} // namespace qz::gpu
