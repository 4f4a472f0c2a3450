/*
 * Keeps one list of GL functions and expands it twice: into the pointer members of GlApi, and
 * inside load into one lookup per member. The context has to be current before load runs, and GL
 * is called through the members only after load returns true. Until then they are null, and
 * calling through one would crash. The name reported on failure is a string literal, so nobody has
 * to free it.
 */
#pragma once
// OpenGL 3.3 core entry points, fetched from the context through
// SDL_GL_GetProcAddress. Nothing links against libGL's symbols directly:
// under SDL's offscreen (EGL) driver the process-wide libGL exports may not
// belong to the context SDL created. Only files in app/gpu include this.
#include <GL/glcorearb.h>

namespace qz::gpu {

// Each X pairs a glcorearb.h pointer type with the function name less its gl prefix.
// X(PFNGLCLEARPROC, Clear) gives a member Clear and a lookup of "glClear". A new function needs
// just one more entry here, but that makes it required: one null pointer makes load return false.
#define QZ_GL_FUNCTIONS(X) \
    X(PFNGLGETSTRINGPROC, GetString) \
    X(PFNGLGETERRORPROC, GetError) \
    X(PFNGLGETINTEGERVPROC, GetIntegerv) \
    X(PFNGLENABLEPROC, Enable) \
    X(PFNGLDISABLEPROC, Disable) \
    X(PFNGLBLENDFUNCPROC, BlendFunc) \
    X(PFNGLVIEWPORTPROC, Viewport) \
    X(PFNGLSCISSORPROC, Scissor) \
    X(PFNGLCLEARCOLORPROC, ClearColor) \
    X(PFNGLCLEARPROC, Clear) \
    X(PFNGLFLUSHPROC, Flush) \
    X(PFNGLFENCESYNCPROC, FenceSync) \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync) \
    X(PFNGLDELETESYNCPROC, DeleteSync) \
    X(PFNGLFINISHPROC, Finish) \
    X(PFNGLGENTEXTURESPROC, GenTextures) \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures) \
    X(PFNGLBINDTEXTUREPROC, BindTexture) \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D) \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D) \
    X(PFNGLGETTEXIMAGEPROC, GetTexImage) \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri) \
    X(PFNGLPIXELSTOREIPROC, PixelStorei) \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture) \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers) \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer) \
    X(PFNGLREADPIXELSPROC, ReadPixels) \
    X(PFNGLCREATESHADERPROC, CreateShader) \
    X(PFNGLSHADERSOURCEPROC, ShaderSource) \
    X(PFNGLCOMPILESHADERPROC, CompileShader) \
    X(PFNGLGETSHADERIVPROC, GetShaderiv) \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) \
    X(PFNGLDELETESHADERPROC, DeleteShader) \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram) \
    X(PFNGLATTACHSHADERPROC, AttachShader) \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) \
    X(PFNGLLINKPROGRAMPROC, LinkProgram) \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv) \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog) \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram) \
    X(PFNGLUSEPROGRAMPROC, UseProgram) \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) \
    X(PFNGLUNIFORM1IPROC, Uniform1i) \
    X(PFNGLUNIFORM1FPROC, Uniform1f) \
    X(PFNGLUNIFORM2FPROC, Uniform2f) \
    X(PFNGLUNIFORM4FPROC, Uniform4f) \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) \
    X(PFNGLGENBUFFERSPROC, GenBuffers) \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) \
    X(PFNGLBINDBUFFERPROC, BindBuffer) \
    X(PFNGLBUFFERDATAPROC, BufferData) \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData) \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)

// Holds plain addresses and owns no GL object, so destroying it releases nothing. SDL promises the
// addresses only for the context current at the lookup, so a new context needs a new load.
struct GlApi {
// Expands to, for example, PFNGLCLEARPROC Clear = nullptr;
#define QZ_GL_MEMBER(type, name) type name = nullptr;
    QZ_GL_FUNCTIONS(QZ_GL_MEMBER)
#undef QZ_GL_MEMBER

    // Fetches every entry point from the current context. False (with the
    // first missing name in `missing`) when one is absent.
    bool load(const char*& missing);
};

} // namespace qz::gpu
