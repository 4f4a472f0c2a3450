#include "app/gpu/DeviceState.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qz::gpu {

void setWindowAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

Device::Device() = default;

Device::~Device() { destroy(); }

Device::Device(Device&& other) noexcept : state_(std::move(other.state_)) {}

Device& Device::operator=(Device&& other) noexcept {
    if (this != &other) {
        destroy();
        state_ = std::move(other.state_);
    }
    return *this;
}

bool Device::valid() const { return state_ != nullptr; }

void Device::State::makeCurrent() {
    if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
}

bool Device::create(SDL_Window* window, std::string& error) {
    destroy();
    if (!window) {
        error = "no window";
        return false;
    }
    setWindowAttributes();
    auto state = std::make_unique<State>();
    state->window = window;
    state->context = SDL_GL_CreateContext(window);
    if (!state->context) {
        error = SDL_GetError();
        return false;
    }
    if (SDL_GL_MakeCurrent(window, state->context) != 0) {
        error = SDL_GetError();
        SDL_GL_DeleteContext(state->context);
        return false;
    }
    const char* missing = nullptr;
    if (!state->gl.load(missing)) {
        error = std::string("missing ") + missing;
        SDL_GL_DeleteContext(state->context);
        return false;
    }
    GlApi& gl = state->gl;
    GLint major = 0, minor = 0;
    gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 3 || (major == 3 && minor < 3)) {
        const GLubyte* version = gl.GetString(GL_VERSION);
        error = std::string("OpenGL 3.3 core needed, context is ") +
                (version ? reinterpret_cast<const char*>(version) : "unknown");
        SDL_GL_DeleteContext(state->context);
        return false;
    }
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &state->maxTextureSize);
    state->readWindowBuffering();
    if (!state->buildPipeline(error)) {
        state->destroyPipeline();
        SDL_GL_DeleteContext(state->context);
        return false;
    }
    // The shell paces the loop; presenting waits for the display like the
    // swapchain of the other backends does by default.
    SDL_GL_SetSwapInterval(1);
    state_ = std::move(state);
    return true;
}

void Device::State::readWindowBuffering() {
    GLint doubled = GL_TRUE;
    gl.GetIntegerv(GL_DOUBLEBUFFER, &doubled);
    windowKeepsFrame = gl.GetError() == GL_NO_ERROR && doubled == GL_FALSE;
}

bool Device::windowKeepsFrame() const { return state_ && state_->window && state_->windowKeepsFrame; }

void Device::destroy() {
    if (!state_) return;
    if (!state_->window) {
        // Released: the targets are gone already, and deleting the context
        // deletes the programs and buffers with it.
        SDL_GL_DeleteContext(state_->context);
        state_.reset();
        return;
    }
    state_->makeCurrent();
    state_->destroyTarget(state_->scene);
    state_->forgetGround();
    state_->destroyTarget(state_->half);
    state_->destroyTarget(state_->quarter);
    for (auto& [texture, framebuffer] : state_->layerFramebuffers) state_->gl.DeleteFramebuffers(1, &framebuffer);
    state_->layerFramebuffers.clear();
    state_->destroyPipeline();
    SDL_GL_MakeCurrent(state_->window, nullptr);
    SDL_GL_DeleteContext(state_->context);
    state_.reset();
}

void Device::releaseWindow() {
    if (!state_ || !state_->window) return;
    State& s = *state_;
    s.makeCurrent();
    s.destroyTarget(s.scene);
    s.forgetGround();
    s.destroyTarget(s.half);
    s.destroyTarget(s.quarter);
    for (auto& [texture, framebuffer] : s.layerFramebuffers) s.gl.DeleteFramebuffers(1, &framebuffer);
    s.layerFramebuffers.clear();
    s.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    s.gl.BindTexture(GL_TEXTURE_2D, 0);
    s.layer = nullptr;
    s.sceneOffscreen = s.sceneStarted = false;
    s.sceneWidth = s.sceneHeight = s.savedWidth = s.savedHeight = 0;
    SDL_GL_MakeCurrent(s.window, nullptr);
    s.window = nullptr;
}

bool Device::moveToWindow(SDL_Window* window, std::string& error) {
    if (!state_ || state_->window) {
        error = state_ ? "context still on its window" : "no GPU device";
        return false;
    }
    if (!window) {
        error = "no window";
        return false;
    }
    if (SDL_GL_MakeCurrent(window, state_->context) != 0) {
        error = SDL_GetError();
        return false;
    }
    state_->window = window;
    state_->readWindowBuffering();
    // The interval belongs to the window's surface, not to the context.
    SDL_GL_SetSwapInterval(1);
    return true;
}

bool Device::beginScene(int width, int height, bool offscreen) {
    if (!state_ || width <= 0 || height <= 0) return false;
    State& s = *state_;
    s.makeCurrent();
    if (offscreen && !s.ensureTarget(s.scene, width, height)) return false;
    s.sceneOffscreen = offscreen;
    s.sceneStarted = true;
    s.sceneFresh = true;
    s.sceneWidth = width;
    s.sceneHeight = height;
    s.bindScene();
    s.gl.Disable(GL_SCISSOR_TEST);
    s.gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    s.gl.Clear(GL_COLOR_BUFFER_BIT);
    return true;
}

void Device::State::bindScene() {
    if (sceneOffscreen && scene.framebuffer) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer);
        gl.Viewport(0, 0, scene.texture.width, scene.texture.height);
    } else {
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.Viewport(0, 0, sceneWidth, sceneHeight);
    }
}

// The off-screen scene goes to the window as one opaque quad of its texels,
// drawn with the quad program every frame already uses. A framebuffer blit
// gives the same pixels, but a software driver builds the shaders of its
// blit on first use, which cost a run its first screenshot's frame several
// times over. Texel centres meet pixel centres one to one and the texture is
// sampled nearest for it, so every pixel is its texel as it is.
void Device::copySceneToWindow() {
    State& s = *state_;
    GlApi& gl = s.gl;
    s.sceneOffscreen = false;
    s.bindScene();
    gl.BindTexture(GL_TEXTURE_2D, s.scene.texture.name);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    s.drawWhole(&s.scene.texture);
    s.sceneOffscreen = true;
}

void Device::present() {
    if (!state_ || !state_->sceneStarted) return;
    State& s = *state_;
    s.makeCurrent();
    GlApi& gl = s.gl;
    if (s.sceneOffscreen && s.scene.framebuffer) {
        gl.Disable(GL_SCISSOR_TEST);
        copySceneToWindow();
    }
    // A swap of a single-buffered surface (the headless driver's) hands
    // nothing to the driver: a software rasteriser then keeps queuing frame
    // after frame into its bins, tens of megabytes of the heap, until they
    // overflow or a read-back comes. Its frames go in pairs: handed over two
    // at a time, they cost the rasteriser a quarter less of a headless
    // client's time than one at a time, and the heap stays as small; four
    // at a time saved no more and held some 30 MB more. A read-back hands
    // over what is held itself, so nothing read is ever a frame behind. A
    // window's swap sends each of its frames.
    ++s.framesHeld;
    if (s.windowKeepsFrame && s.framesHeld < kFramesPerHandOver) {
        SDL_GL_SwapWindow(s.window);
        s.bindScene();
        return;
    }
    gl.Flush();
    s.framesFlushed += s.framesHeld;
    s.framesHeld = 0;
    // A software rasteriser keeps each queue it drew, with its bins and
    // the textures they read, until it draws with that queue again, and
    // opens another whenever all of them are still at work: frames sent
    // faster than it draws them would leave many such queues held. One
    // frame may stay at work while a window's next is drawn, no more; a
    // headless pair is drawn before presenting returns.
    const auto waitFor = [&gl](GLsync fence) {
        GLenum waited = GL_TIMEOUT_EXPIRED;
        while (waited == GL_TIMEOUT_EXPIRED) waited = gl.ClientWaitSync(fence, 0, GLuint64{1000000000});
        gl.DeleteSync(fence);
        return waited == GL_ALREADY_SIGNALED || waited == GL_CONDITION_SATISFIED;
    };
    if (s.lastFrameDone && waitFor(s.lastFrameDone)) s.framesDone = s.framesAtLastFence;
    s.lastFrameDone = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    s.framesAtLastFence = s.framesFlushed;
    if (s.windowKeepsFrame && s.lastFrameDone) {
        if (waitFor(s.lastFrameDone)) s.framesDone = s.framesFlushed;
        s.lastFrameDone = nullptr;
    }
    SDL_GL_SwapWindow(s.window);
    s.bindScene();
}

std::uint64_t Device::framesFlushed() const { return state_ ? state_->framesFlushed : 0; }

std::uint64_t Device::framesAtWork() const { return state_ ? state_->framesFlushed - state_->framesDone : 0; }

namespace {

// RGBA8 rows of the bound read framebuffer into `out`, in GL's order (bottom
// row first) or swapped end for end in place for top row first. A buffer
// already of the picture's size is written over as it is: reading a layer
// or a screenshot again then allocates and clears nothing.
void readRows(GlApi& gl, int w, int h, std::vector<std::uint8_t>& out, RowOrder order,
              ChannelOrder channels = ChannelOrder::Rgba) {
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    out.resize(row * static_cast<std::size_t>(h));
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, w, h, channels == ChannelOrder::Bgra ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    if (order == RowOrder::BottomFirst) return;
    // Whole rows through a spare one: swapped byte by byte, a window-sized
    // picture took several milliseconds in the sanitized build.
    std::vector<std::uint8_t> spare(row);
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* top = out.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = out.data() + static_cast<std::size_t>(h - 1 - y) * row;
        std::memcpy(spare.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, spare.data(), row);
    }
}

} // namespace

bool Device::readScene(std::vector<std::uint8_t>& out, int& width, int& height, RowOrder order,
                       ChannelOrder channels) {
    width = height = 0;
    if (!state_ || !state_->scene.framebuffer) {
        out.clear();
        return false;
    }
    State& s = *state_;
    s.makeCurrent();
    const int w = s.scene.texture.width, h = s.scene.texture.height;
    s.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.scene.framebuffer);
    readRows(s.gl, w, h, out, order, channels);
    s.bindScene();
    width = w;
    height = h;
    return true;
}

bool Device::readLayer(Texture* target, std::vector<std::uint8_t>& out, RowOrder order, ChannelOrder channels) {
    if (!state_ || !target) {
        out.clear();
        return false;
    }
    State& s = *state_;
    auto fb = s.layerFramebuffers.find(target);
    if (fb == s.layerFramebuffers.end()) {
        out.clear();
        return false;
    }
    s.makeCurrent();
    s.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fb->second);
    readRows(s.gl, target->width, target->height, out, order, channels);
    s.bindScene();
    return true;
}

bool Device::readWindow(std::vector<std::uint8_t>& out, int& width, int& height, RowOrder order,
                        ChannelOrder channels) {
    width = height = 0;
    if (!state_ || !state_->sceneStarted) {
        out.clear();
        return false;
    }
    State& s = *state_;
    s.makeCurrent();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    if (w <= 0 || h <= 0) {
        out.clear();
        return false;
    }
    s.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    readRows(s.gl, w, h, out, order, channels);
    s.bindScene();
    width = w;
    height = h;
    return true;
}

} // namespace qz::gpu
