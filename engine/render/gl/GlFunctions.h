// The GL entry points the renderer uses, loaded at run time through the
// platform's proc-address lookup (SDL_GL_GetProcAddress on every target), so
// nothing links against a GL library and the same code runs on desktop GL
// 3.3 core and OpenGL ES 3.0. Internal to the GL backend.
#pragma once

// Turns one list of GL entry points into a table of typed function pointers, which the device in
// this backend holds as a member and makes its GL calls through. The list is a macro that takes
// another macro, so the names are written once and the struct's members are generated from them.
// Control starts with Load, which must succeed before the first GL call; until then the pointers
// are null. The zero here has to come before the include: the Khronos header then leaves out its
// function prototypes but still defines the pointer types and constants, so a stray direct call
// such as glClear(...) fails to compile instead of needing a GL library.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace eng::gl {

// Each entry pairs the Khronos pointer type with the function's name less its gl prefix, and X is
// whatever macro the user passes in. To call a new GL function through the table, add its pair
// here; no member has to be written by hand. An entry should exist in both GL 3.3 core and ES 3.0,
// since an absent required function makes start-up fail on that driver; one that only some drivers
// have belongs beside ReleaseShaderCompiler instead. The list is one logical line: every row but
// the last needs its trailing backslash, and a // comment on a row would swallow all the rows
// after it.
#define THROTTLE_GL_FUNCTIONS(X)                                                                                  \
    X(PFNGLGETSTRINGPROC, GetString)                                                                              \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                          \
    X(PFNGLGETERRORPROC, GetError)                                                                                \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                                \
    X(PFNGLSCISSORPROC, Scissor)                                                                                  \
    X(PFNGLENABLEPROC, Enable)                                                                                    \
    X(PFNGLDISABLEPROC, Disable)                                                                                  \
    X(PFNGLCLEARPROC, Clear)                                                                                      \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                            \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                              \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                              \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                              \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                              \
    X(PFNGLCULLFACEPROC, CullFace)                                                                                \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                              \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                                                      \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                          \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                            \
    X(PFNGLFINISHPROC, Finish)                                                                                    \
    X(PFNGLFLUSHPROC, Flush)                                                                                      \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                            \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                      \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                            \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                            \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                                  \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                            \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                                  \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                                  \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                                \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                          \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                                        \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                            \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                          \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                                    \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                          \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                      \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                            \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                      \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                      \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                                    \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                        \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                        \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                      \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                          \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                                \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                        \
    X(PFNGLDETACHSHADERPROC, DetachShader)                                                                        \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                      \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                        \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                            \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                          \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                        \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                              \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                      \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                            \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                            \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                              \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                              \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                              \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                              \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                              \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                                                \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                                \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                                  \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                            \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                                  \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                        \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                                  \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                                    \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                                \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                          \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                                \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                          \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample)                                    \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

// A table belongs to one device rather than being global, and a freshly made one holds only nulls.
// GlRenderDevice::Init returns before its first GL call when Load reports false, yet the device is
// still destroyed afterwards. That is why the destructor and DestroyTargets test pointers such as
// DeleteProgram and DeleteFramebuffers before they use them; new clean-up code needs the same
// test. After a successful Load, the generated members can be called without a check, but
// ReleaseShaderCompiler may still be null and must be tested at each use, as ReleaseCompiler does.
// As with any GL call, the context must be current on the calling thread.
struct Functions {
// Makes one list entry into one data member: X(PFNGLCLEARPROC, Clear) becomes PFNGLCLEARPROC Clear
// = nullptr; and is then called as mGl.Clear(mask). The semicolon is part of this macro because
// the list puts no separator between its entries. The null initializer matters: without it a
// default-made table would hold indeterminate pointers, and the destructor's tests could pass on
// garbage after a failed start-up. A macro ignores the struct's scope, so it is undefined again
// straight after its single use.
#define THROTTLE_GL_DECLARE(type, name) type name = nullptr;
    // Expands to the required members, in list order. Their types come from the header, so
    // arguments are checked by the compiler just as for an ordinary function. A pair whose type
    // and name do not belong together would still compile here, and would then call the driver's
    // function with the wrong signature, so keep the two halves matched when editing the list.
    THROTTLE_GL_FUNCTIONS(THROTTLE_GL_DECLARE)
#undef THROTTLE_GL_DECLARE

    /// Optional (OpenGL ES and GL 4.1; null where the driver has none): lets the driver free its
    /// shader compiler until the next compile.
    PFNGLRELEASESHADERCOMPILERPROC ReleaseShaderCompiler = nullptr;

    using Loader = void *(*)(const char *);
    /// Fills every pointer; false (with the missing names) when any required one is absent.
    bool Load(Loader inLoader, std::string *outMissing);
};

} // namespace eng::gl
