#pragma once
// The GPU layer: an OpenGL 3.3 core context on an SDL window, textures,
// the premultiplied-alpha sprite pipeline, the scene target every frame is
// drawn into, the backdrop blur and read-back. The renderer talks only to
// this interface, so another graphics API would replace only app/gpu.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/gpu/QuadVertex.h"
#include "app/gpu/Texture.h"

struct SDL_Window;

namespace qz::gpu {

// Sets the context attributes (3.3 core, double buffer, no depth). The
// shell calls it before creating the window with SDL_WINDOW_OPENGL.
void setWindowAttributes();

class Device {
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool create(SDL_Window* window, std::string& error);
    void destroy();
    bool valid() const;

    // Textures: RGBA8, premultiplied, linear filtering, clamped; created
    // transparent.
    Texture* createTexture(int width, int height, std::string& error);
    void destroyTexture(Texture* texture);
    void updateTexture(Texture* texture, int x, int y, int w, int h, const std::uint8_t* rgba);

    // Starts drawing a frame of this size into the scene target, cleared
    // to opaque black.
    bool beginScene(int width, int height);
    // Draws the calls in order; their quads index into `vertices`
    // (4 per quad, corners in order around the quad).
    void drawQuads(const QuadVertex* vertices, int quadCount, const DrawCall* calls, int callCount);
    // Replaces the scene drawn so far by a copy reduced to half and then a
    // quarter of its size, stretched back over the whole scene and
    // multiplied by the premultiplied tint.
    void blurScene(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    // Copies the scene to the window and swaps.
    void present();
    // The scene of the last frame as RGBA8, top row first.
    bool readScene(std::vector<std::uint8_t>& out, int& width, int& height);

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace qz::gpu
