#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/gpu/DeviceState.h"

namespace qz::gpu {

namespace {

// Positions go through the draw call's view into window pixels, then to
// clip space with y pointing down. The fourth colour byte selects the
// blend: a silhouette (exactly 1) paints the colour through the texture's
// alpha; otherwise the premultiplied texel is modulated by the colour, and
// a zero alpha leaves the destination untouched by ONE_MINUS_SRC_ALPHA,
// which makes the quad additive.
const char* kVertexShader = R"(#version 330 core
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec4 uView;
uniform vec2 uTarget;
out vec2 vUv;
out vec4 vColor;
flat out float vSelector;
void main() {
    vec2 p = aPosition * uView.xy + uView.zw;
    gl_Position = vec4(p.x * 2.0 / uTarget.x - 1.0, 1.0 - p.y * 2.0 / uTarget.y, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vSelector = aColor.a * 255.0;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in float vSelector;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (vSelector > 0.5 && vSelector < 1.5)
        oColor = vec4(vColor.rgb * t.a, t.a);
    else
        oColor = t * vColor;
}
)";

GLuint compile(GlApi& gl, GLenum kind, const char* source, std::string& error) {
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        error = std::string("shader: ") + log;
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool Device::State::buildPipeline(std::string& error) {
    GLuint vs = compile(gl, GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = compile(gl, GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return false;
    }
    program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.BindAttribLocation(program, 0, "aPosition");
    gl.BindAttribLocation(program, 1, "aUv");
    gl.BindAttribLocation(program, 2, "aColor");
    gl.LinkProgram(program);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        error = std::string("program: ") + log;
        return false;
    }
    viewLocation = gl.GetUniformLocation(program, "uView");
    targetLocation = gl.GetUniformLocation(program, "uTarget");
    gl.UseProgram(program);
    gl.Uniform1i(gl.GetUniformLocation(program, "uTexture"), 0);

    gl.GenVertexArrays(1, &vertexArray);
    gl.BindVertexArray(vertexArray);
    gl.GenBuffers(1, &vertexBuffer);
    gl.GenBuffers(1, &indexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const GLsizei stride = sizeof(QuadVertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_UNSIGNED_SHORT, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, r)));
    ensureIndices(4096);

    gl.GenFramebuffers(1, &scratchFramebuffer);
    if (gl.GetError() != GL_NO_ERROR) {
        error = "pipeline setup failed";
        return false;
    }
    return true;
}

void Device::State::destroyPipeline() {
    if (scratchFramebuffer) gl.DeleteFramebuffers(1, &scratchFramebuffer);
    if (vertexBuffer) gl.DeleteBuffers(1, &vertexBuffer);
    if (indexBuffer) gl.DeleteBuffers(1, &indexBuffer);
    if (vertexArray) gl.DeleteVertexArrays(1, &vertexArray);
    if (program) gl.DeleteProgram(program);
    scratchFramebuffer = vertexBuffer = indexBuffer = vertexArray = program = 0;
    indexQuads = 0;
}

// The index buffer is static: quad i uses vertices 4i..4i+3 as two
// triangles. It only grows, when one draw call holds more quads than it
// covers.
void Device::State::ensureIndices(int quads) {
    if (quads <= indexQuads) return;
    int count = std::max(indexQuads, 4096);
    while (count < quads) count *= 2;
    std::vector<GLuint> indices(static_cast<std::size_t>(count) * 6);
    for (int q = 0; q < count; ++q) {
        GLuint base = static_cast<GLuint>(q) * 4;
        GLuint* out = &indices[static_cast<std::size_t>(q) * 6];
        out[0] = base; out[1] = base + 1; out[2] = base + 2;
        out[3] = base + 2; out[4] = base + 3; out[5] = base;
    }
    gl.BindVertexArray(vertexArray);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                  indices.data(), GL_STATIC_DRAW);
    indexQuads = count;
}

void Device::State::setupDrawState() {
    gl.UseProgram(program);
    gl.BindVertexArray(vertexArray);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Device::drawQuads(const QuadVertex* vertices, int quadCount, const DrawCall* calls, int callCount) {
    if (!state_ || !vertices || quadCount <= 0 || callCount <= 0) return;
    State& s = *state_;
    s.makeCurrent();
    GlApi& gl = s.gl;
    int largest = 0;
    for (int i = 0; i < callCount; ++i) largest = std::max(largest, calls[i].quadCount);
    s.setupDrawState();
    s.ensureIndices(largest);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
    // Orphan the previous contents so the driver never waits on draws that
    // still read them.
    const auto bytes = static_cast<GLsizeiptr>(quadCount) * 4 * static_cast<GLsizeiptr>(sizeof(QuadVertex));
    gl.BufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);

    const int targetW = s.scene.texture.width, targetH = s.scene.texture.height;
    gl.Uniform2f(s.targetLocation, static_cast<float>(targetW), static_cast<float>(targetH));
    View lastView{};
    bool haveView = false;
    ClipRect lastClip{};
    bool haveClip = false;
    Texture* lastTexture = nullptr;
    for (int i = 0; i < callCount; ++i) {
        const DrawCall& call = calls[i];
        if (!call.texture || call.quadCount <= 0 || call.firstQuad < 0 ||
            call.firstQuad + call.quadCount > quadCount)
            continue;
        if (!haveView || !(call.view == lastView)) {
            gl.Uniform4f(s.viewLocation, call.view.scaleX, call.view.scaleY, call.view.offsetX, call.view.offsetY);
            lastView = call.view;
            haveView = true;
        }
        if (!haveClip || !(call.clip == lastClip)) {
            if (call.clip.enabled) {
                gl.Enable(GL_SCISSOR_TEST);
                gl.Scissor(call.clip.x, targetH - (call.clip.y + std::max(call.clip.h, 0)),
                           std::max(call.clip.w, 0), std::max(call.clip.h, 0));
            } else {
                gl.Disable(GL_SCISSOR_TEST);
            }
            lastClip = call.clip;
            haveClip = true;
        }
        if (call.texture != lastTexture) {
            gl.BindTexture(GL_TEXTURE_2D, call.texture->name);
            lastTexture = call.texture;
        }
        gl.DrawElementsBaseVertex(GL_TRIANGLES, call.quadCount * 6, GL_UNSIGNED_INT, nullptr, call.firstQuad * 4);
    }
    gl.Disable(GL_SCISSOR_TEST);
}

} // namespace qz::gpu
