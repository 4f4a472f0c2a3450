#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/gpu/DeviceState.h"

namespace qz::gpu {

namespace {

// Positions go through the draw call's view into window pixels, then to
// clip space with y pointing down. Texture coordinates address the whole
// texture; v is scaled to the rows a growing texture holds so far (a power
// of two, so the texel sampled is exactly the one it would be). Colours are premultiplied; with blending
// ONE, ONE_MINUS_SRC_ALPHA a zero alpha leaves the destination untouched,
// which makes the quad additive.
const char* kVertexShader = R"(#version 330 core
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec4 uView;
uniform vec2 uTarget;
uniform float uRowScale;
noperspective out vec2 vUv;
flat out vec4 vColor;
void main() {
    vec2 p = aPosition * uView.xy + uView.zw;
    gl_Position = vec4(p.x * 2.0 / uTarget.x - 1.0, 1.0 - p.y * 2.0 / uTarget.y, 0.0, 1.0);
    vUv = vec2(aUv.x, aUv.y * uRowScale);
    vColor = aColor;
}
)";

// The common case: the premultiplied texel modulated by the colour.
const char* kModulateShader = R"(#version 330 core
noperspective in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
}
)";

// Opaque white quads: the texel unchanged (the same pixels as modulating
// by 1, with no per-pixel input to multiply).
const char* kCopyShader = R"(#version 330 core
noperspective in vec2 vUv;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv);
}
)";

// Quads of an all-white texture: the colour, which is what modulating by a
// texel of 1 gives, without filtering four texels per pixel.
const char* kSolidShader = R"(#version 330 core
flat in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

// Silhouettes: the colour's RGB through the texture's alpha.
const char* kSilhouetteShader = R"(#version 330 core
noperspective in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    float a = texture(uTexture, vUv).a;
    oColor = vec4(vColor.rgb * a, a);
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

namespace {

GLuint linkProgram(GlApi& gl, const char* fragmentSource, std::string& error) {
    GLuint vs = compile(gl, GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return 0;
    GLuint fs = compile(gl, GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    GLuint program = gl.CreateProgram();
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
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace

namespace {

const char* const kFragments[4] = {kModulateShader, kSilhouetteShader, kCopyShader, kSolidShader};

} // namespace

bool Device::State::buildProgram(int variant, std::string& error) {
    Program& p = programs[variant];
    p = Program{};
    p.name = linkProgram(gl, kFragments[variant], error);
    if (!p.name) return false;
    p.viewLocation = gl.GetUniformLocation(p.name, "uView");
    p.targetLocation = gl.GetUniformLocation(p.name, "uTarget");
    p.rowScaleLocation = gl.GetUniformLocation(p.name, "uRowScale");
    gl.UseProgram(p.name);
    if (p.rowScaleLocation >= 0) gl.Uniform1f(p.rowScaleLocation, 1.0f);
    p.rowScale = 1.0f;
    const GLint sampler = gl.GetUniformLocation(p.name, "uTexture");
    if (sampler >= 0) gl.Uniform1i(sampler, 0);
    currentProgram = variant;
    return true;
}

// The software rasteriser compiles a program when it is linked: the three
// that nearly every frame uses are built with the device, silhouettes
// (drawn by few scenes) on their first use, so start-up does not wait for
// them.
bool Device::State::buildPipeline(std::string& error) {
    for (int variant : {0, 2, 3})
        if (!buildProgram(variant, error)) return false;
    currentProgram = -1;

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

    if (gl.GetError() != GL_NO_ERROR) {
        error = "pipeline setup failed";
        return false;
    }
    return true;
}

void Device::State::destroyPipeline() {
    if (vertexBuffer) gl.DeleteBuffers(1, &vertexBuffer);
    if (indexBuffer) gl.DeleteBuffers(1, &indexBuffer);
    if (vertexArray) gl.DeleteVertexArrays(1, &vertexArray);
    for (Program& p : programs) {
        if (p.name) gl.DeleteProgram(p.name);
        p = Program{};
    }
    currentProgram = -1;
    vertexBuffer = indexBuffer = vertexArray = 0;
    vertexCapacity = vertexCursor = 0;
    indexQuads = 0;
}

// The index buffer is static: quad i uses vertices 4i..4i+3 as two
// triangles. 16-bit indices reach 16384 quads; longer calls are drawn in
// pieces of that many, each with its own base vertex. It only grows, up to
// that size, when one draw call holds more quads than it covers.
void Device::State::ensureIndices(int quads) {
    quads = std::min(quads, kMaxQuadsPerDraw);
    if (quads <= indexQuads) return;
    int count = std::max(indexQuads, 4096);
    while (count < quads) count *= 2;
    count = std::min(count, kMaxQuadsPerDraw);
    std::vector<GLushort> indices(static_cast<std::size_t>(count) * 6);
    for (int q = 0; q < count; ++q) {
        const auto base = static_cast<GLushort>(q * 4);
        GLushort* out = &indices[static_cast<std::size_t>(q) * 6];
        out[0] = base;
        out[1] = static_cast<GLushort>(base + 1);
        out[2] = static_cast<GLushort>(base + 2);
        out[3] = static_cast<GLushort>(base + 2);
        out[4] = static_cast<GLushort>(base + 3);
        out[5] = base;
    }
    gl.BindVertexArray(vertexArray);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                  indices.data(), GL_STATIC_DRAW);
    indexQuads = count;
}

namespace {

// The smallest ring: a few frames of a busy interface.
constexpr GLsizeiptr kMinVertexRing = GLsizeiptr{1} << 20;

} // namespace

// A buffer specified again for every draw (orphaned) is new memory each
// time: a software driver allocates and faults in fresh pages for it and
// unmaps the old ones, at every draw of every frame. Written at a moving
// place, the same pages serve frame after frame. Writing over quads an
// earlier draw read is ordered after that draw by GL itself, and the ring
// holds at least two of the largest draws, so by the time it comes round
// those draws are long done and no driver has to wait for them.
GLint Device::State::streamVertices(const QuadVertex* vertices, int quadCount) {
    const auto bytes = static_cast<GLsizeiptr>(quadCount) * 4 * static_cast<GLsizeiptr>(sizeof(QuadVertex));
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    if (bytes * 2 > vertexCapacity) {
        GLsizeiptr capacity = std::max(vertexCapacity, kMinVertexRing);
        while (capacity < bytes * 2) capacity *= 2;
        gl.BufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
        vertexCapacity = capacity;
        vertexCursor = 0;
    } else if (vertexCursor + bytes > vertexCapacity) {
        vertexCursor = 0;
    }
    const GLsizeiptr at = vertexCursor;
    gl.BufferSubData(GL_ARRAY_BUFFER, at, bytes, vertices);
    vertexCursor += bytes;
    return static_cast<GLint>(at / static_cast<GLsizeiptr>(sizeof(QuadVertex)));
}

void Device::State::setupDrawState() {
    gl.BindVertexArray(vertexArray);
    gl.Disable(GL_DITHER);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

int Device::State::useProgram(int variant) {
    if (variant == currentProgram) return variant;
    std::string error;
    // buildProgram leaves the new program current. A variant that cannot be
    // built draws with the common one rather than not at all.
    if (!programs[variant].name && !programs[variant].failed) {
        if (buildProgram(variant, error)) return variant;
        programs[variant].failed = true;   // tried once; not again every draw
    }
    if (!programs[variant].name) variant = 0;
    if (variant != currentProgram) gl.UseProgram(programs[variant].name);
    currentProgram = variant;
    return variant;
}

void Device::State::drawCalls(const QuadVertex* vertices, int quadCount, const DrawCall* calls, int callCount) {
    State& s = *this;
    int largest = 0;
    for (int i = 0; i < callCount; ++i) largest = std::max(largest, calls[i].quadCount);
    s.setupDrawState();
    s.ensureIndices(largest);
    const GLint baseVertex = s.streamVertices(vertices, quadCount);

    const int targetH = s.sceneHeight;
    const float fw = static_cast<float>(s.sceneWidth), fh = static_cast<float>(s.sceneHeight);
    ClipRect lastClip{};
    bool haveClip = false;
    Texture* lastTexture = nullptr;
    bool blending = true;   // as setupDrawState left it
    for (int i = 0; i < callCount; ++i) {
        const DrawCall& call = calls[i];
        if (!call.texture || call.quadCount <= 0 || call.firstQuad < 0 ||
            call.firstQuad + call.quadCount > quadCount)
            continue;
        const int variant = s.useProgram(call.silhouette ? 1 : call.texture->white ? 3 : call.plain ? 2 : 0);
        State::Program& p = s.programs[variant];
        if (p.targetWidth != fw || p.targetHeight != fh) {
            gl.Uniform2f(p.targetLocation, fw, fh);
            p.targetWidth = fw;
            p.targetHeight = fh;
        }
        if (!p.viewSet || !(call.view == p.view)) {
            gl.Uniform4f(p.viewLocation, call.view.scaleX, call.view.scaleY, call.view.offsetX, call.view.offsetY);
            p.view = call.view;
            p.viewSet = true;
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
        // Opaque quads of an opaque texture replace what is under them:
        // blending would give the same pixels (ONE_MINUS_SRC_ALPHA is zero),
        // but without it the software rasteriser skips reading the target
        // and drops the earlier work on tiles such a quad covers whole.
        if (call.opaque == blending) {
            if (call.opaque) gl.Disable(GL_BLEND);
            else gl.Enable(GL_BLEND);
            blending = !call.opaque;
        }
        if (call.texture != lastTexture) {
            gl.BindTexture(GL_TEXTURE_2D, call.texture->name);
            lastTexture = call.texture;
        }
        const float rowScale = static_cast<float>(call.texture->height) / static_cast<float>(call.texture->rowsHeld());
        if (p.rowScale != rowScale) {
            gl.Uniform1f(p.rowScaleLocation, rowScale);
            p.rowScale = rowScale;
        }
        for (int done = 0; done < call.quadCount; done += kMaxQuadsPerDraw) {
            const int count = std::min(call.quadCount - done, kMaxQuadsPerDraw);
            gl.DrawElementsBaseVertex(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr,
                                      baseVertex + (call.firstQuad + done) * 4);
        }
    }
    if (!haveClip || lastClip.enabled) gl.Disable(GL_SCISSOR_TEST);
    if (!blending) gl.Enable(GL_BLEND);
}

namespace {

template <typename T>
void append(std::vector<std::uint8_t>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Beyond this many quads a ground is drawn as it is rather than compared.
constexpr int kMaxGroundQuads = 1024;

} // namespace

// The ground is the run of opaque calls a frame starts with: they replace
// whatever they cover, so the frame's pixels under them are theirs and the
// clear's alone. The key holds everything those pixels follow from: the
// frame's size, and each call's texture (by its version, which changes with
// its texels and its filtering), program, view, clip and vertices.
int Device::State::groundCalls(const QuadVertex* vertices, int quadCount, const DrawCall* calls, int callCount) {
    groundKey.clear();
    append(groundKey, sceneWidth);
    append(groundKey, sceneHeight);
    int count = 0, quads = 0;
    for (; count < callCount; ++count) {
        const DrawCall& call = calls[count];
        if (!call.opaque || call.silhouette || !call.texture || call.texture->version == 0 || call.quadCount <= 0 ||
            call.firstQuad < 0 || call.firstQuad + call.quadCount > quadCount)
            break;
        quads += call.quadCount;
        if (quads > kMaxGroundQuads) break;
        append(groundKey, call.texture);
        append(groundKey, call.texture->version);
        append(groundKey, call.texture->white);
        append(groundKey, call.plain);
        append(groundKey, call.view);
        append(groundKey, call.clip.enabled);
        if (call.clip.enabled) {
            append(groundKey, call.clip.x);
            append(groundKey, call.clip.y);
            append(groundKey, call.clip.w);
            append(groundKey, call.clip.h);
        }
        append(groundKey, call.quadCount);
        const auto* first = reinterpret_cast<const std::uint8_t*>(vertices + static_cast<std::size_t>(call.firstQuad) * 4);
        groundKey.insert(groundKey.end(), first, first + static_cast<std::size_t>(call.quadCount) * 4 * sizeof(QuadVertex));
    }
    return count;
}

// Stored bottom row first like every target: the top of the frame samples
// v = 1. Texel centres meet pixel centres one to one, and with nearest
// sampling every pixel is its texel as it is.
void Device::State::drawWhole(Texture* texture) {
    const float fw = static_cast<float>(sceneWidth), fh = static_cast<float>(sceneHeight);
    const QuadVertex quad[4] = {
        {0.0f, 0.0f, 0, 65535, 255, 255, 255, 255},
        {fw, 0.0f, 65535, 65535, 255, 255, 255, 255},
        {fw, fh, 65535, 0, 255, 255, 255, 255},
        {0.0f, fh, 0, 0, 255, 255, 255, 255},
    };
    DrawCall call;
    call.texture = texture;
    call.quadCount = 1;
    call.plain = true;
    call.opaque = true;
    drawCalls(quad, 1, &call, 1);
}

void Device::State::forgetGround() {
    destroyTarget(ground);
    groundSeen.clear();
    groundKept.clear();
}

// A map's ground is usually the same from frame to frame, and it is most of
// what the frame's pixels cost when it is stretched over the window: drawn
// once into a target of its own when a second frame starts with the same
// ground, it is then copied texel for pixel, which the software rasteriser
// does as a plain copy of rows. A ground that changes every frame (the camera
// moving) is drawn as it is, at no cost beyond comparing its key.
void Device::drawQuads(const QuadVertex* vertices, int quadCount, const DrawCall* calls, int callCount) {
    if (!state_ || !vertices || quadCount <= 0 || callCount <= 0) return;
    State& s = *state_;
    s.makeCurrent();
    int skip = 0;
    if (!s.layer && s.sceneFresh) {
        s.sceneFresh = false;
        const int lead = s.groundCalls(vertices, quadCount, calls, callCount);
        if (lead > 0 && !s.groundKept.empty() && s.groundKey == s.groundKept) {
            skip = lead;
        } else if (lead > 0 && s.groundKey == s.groundSeen &&
                   s.ensureTarget(s.ground, s.sceneWidth, s.sceneHeight)) {
            // Painted as the frame itself would have it: cleared as
            // beginScene clears, then the ground's calls.
            GlApi& gl = s.gl;
            gl.BindFramebuffer(GL_FRAMEBUFFER, s.ground.framebuffer);
            gl.Viewport(0, 0, s.sceneWidth, s.sceneHeight);
            gl.Disable(GL_SCISSOR_TEST);
            gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            gl.Clear(GL_COLOR_BUFFER_BIT);
            s.drawCalls(vertices, quadCount, calls, lead);
            s.bindScene();
            s.gl.BindTexture(GL_TEXTURE_2D, s.ground.texture.name);
            s.gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            s.gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            s.groundKept = s.groundKey;
            skip = lead;
        } else {
            s.groundKept.clear();
        }
        s.groundSeen.swap(s.groundKey);
        if (skip > 0) s.drawWhole(&s.ground.texture);
    } else if (!s.layer) {
        s.sceneFresh = false;
    }
    if (skip < callCount) s.drawCalls(vertices, quadCount, calls + skip, callCount - skip);
}

} // namespace qz::gpu
