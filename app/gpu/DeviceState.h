#pragma once
// Internal state of qz::gpu::Device, shared by its source files.
#include <SDL2/SDL.h>

#include <string>

#include "app/gpu/Device.h"
#include "app/gpu/GlApi.h"

namespace qz::gpu {

// A colour texture with a framebuffer around it.
struct RenderTarget {
    Texture texture;
    GLuint framebuffer = 0;
};

struct Device::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlApi gl;
    GLint maxTextureSize = 0;

    GLuint program = 0;
    GLint viewLocation = -1;
    GLint targetLocation = -1;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    int indexQuads = 0;          // quads the static index buffer covers
    GLuint scratchFramebuffer = 0;

    RenderTarget scene;          // every frame is drawn here, then presented
    RenderTarget half;           // backdrop reduction steps
    RenderTarget quarter;

    void makeCurrent();
    bool buildPipeline(std::string& error);
    void destroyPipeline();
    void ensureIndices(int quads);
    bool ensureTarget(RenderTarget& target, int width, int height);
    void destroyTarget(RenderTarget& target);
    void bindScene();
    void setupDrawState();
};

} // namespace qz::gpu
