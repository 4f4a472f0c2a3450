#include <algorithm>

#include "app/gpu/DeviceState.h"

namespace qz::gpu {

bool Device::beginLayer(Texture* target) {
    if (!state_ || !target || !target->name || target->width <= 0 || target->height <= 0) return false;
    State& s = *state_;
    if (s.layer) return false;
    s.makeCurrent();
    GlApi& gl = s.gl;
    GLuint& fb = s.layerFramebuffers[target];
    if (!fb) {
        gl.GenFramebuffers(1, &fb);
        gl.BindFramebuffer(GL_FRAMEBUFFER, fb);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->name, 0);
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            gl.DeleteFramebuffers(1, &fb);
            s.layerFramebuffers.erase(target);
            s.bindScene();
            return false;
        }
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, fb);
    gl.Viewport(0, 0, target->width, target->height);
    gl.Disable(GL_SCISSOR_TEST);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    // drawQuads maps positions and clips through the size of what it draws into.
    s.layer = target;
    s.stamp(target);
    s.savedWidth = s.sceneWidth;
    s.savedHeight = s.sceneHeight;
    s.sceneWidth = target->width;
    s.sceneHeight = target->height;
    return true;
}

void Device::endLayer() {
    if (!state_ || !state_->layer) return;
    State& s = *state_;
    s.makeCurrent();
    s.stamp(s.layer);
    s.layer = nullptr;
    s.sceneWidth = s.savedWidth;
    s.sceneHeight = s.savedHeight;
    s.bindScene();
}

// Two linear 2:1 reductions average 2x2 blocks each time; stretching the
// quarter-size result back with linear filtering gives a soft blur for the
// cost of two blits and one quad.
void Device::blurScene(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, bool thenWindow) {
    if (!state_ || !state_->sceneStarted) return;
    State& s = *state_;
    s.makeCurrent();
    GlApi& gl = s.gl;
    const int w = s.sceneWidth, h = s.sceneHeight;
    const GLuint source = s.sceneOffscreen ? s.scene.framebuffer : 0;
    const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    const int qw = std::max(1, w / 4), qh = std::max(1, h / 4);
    if (!s.ensureTarget(s.half, hw, hh) || !s.ensureTarget(s.quarter, qw, qh)) {
        s.bindScene();
        return;
    }
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s.half.framebuffer);
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, hw, hh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.half.framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s.quarter.framebuffer);
    gl.BlitFramebuffer(0, 0, hw, hh, 0, 0, qw, qh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    if (thenWindow && s.sceneOffscreen && s.scene.framebuffer) {
        // An opaque tint covers every pixel (the scene is opaque), so the
        // window needs nothing of the unblurred scene under it.
        if (a != 255) {
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.scene.framebuffer);
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        s.sceneOffscreen = false;
    }
    s.bindScene();

    // The target is stored bottom row first, so the top of the window
    // samples v = 1.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const QuadVertex quad[4] = {
        {0.0f, 0.0f, 0, 65535, r, g, b, a},
        {fw, 0.0f, 65535, 65535, r, g, b, a},
        {fw, fh, 65535, 0, r, g, b, a},
        {0.0f, fh, 0, 0, r, g, b, a},
    };
    DrawCall call;
    call.texture = &s.quarter.texture;
    call.quadCount = 1;
    drawQuads(quad, 1, &call, 1);
}

} // namespace qz::gpu
