#pragma once
// A texture owned by the GPU layer. Renderer code holds pointers to it (in
// qz::GpuTexture) and never looks inside beyond the size.
namespace qz::gpu {

class Texture {
public:
    int width = 0;
    int height = 0;
    unsigned int name = 0;  // the graphics API's object name
};

} // namespace qz::gpu
