#include "engine/render/gl/GlRenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/detail/BuiltinShaders.h"
#include "engine/render/detail/PackedMesh.h"
#include "engine/render/gl/GlFunctions.h"

#include <cstddef>
#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace eng {

namespace {

struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    GLenum usage = GL_STATIC_DRAW;
};

struct GlTexture {
    GLuint id = 0;
};

struct GlProgram {
    GLuint id = 0;
    // Locations of what the renderer sets itself (-1 when the shader has no such uniform).
    GLint model = -1, normalMatrix = -1, view = -1, proj = -1, cameraPos = -1;
    GLint color = -1, mainTex = -1;
    GLint lightDir = -1, lightColor = -1, ambientSky = -1, ambientGround = -1, fogColor = -1, fogRange = -1;
    GLint skyRight = -1, skyUp = -1, skyForward = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1;
    GLint sunColor = -1, sunGlow = -1, pixelToClip = -1, scene = -1, invSize = -1;
    std::unordered_map<std::string, GLint> named; // material parameters and globals
    /// The shader's constants (ShaderDesc::constants): set whenever this build is bound, since a
    /// shader that differs from another only by them shares its linked program.
    std::vector<std::pair<GLint, float>> constants;
    uint64_t frameStamp = UINT64_MAX;
    uint32_t globalsVersion = 0;
};

class GlRenderDevice final : public RenderDevice {
public:
    GlRenderDevice(const GlDeviceDesc &inDesc) : RenderDevice(inDesc.width, inDesc.height), mEs(inDesc.es) {}
    ~GlRenderDevice() override {
        DestroyTargets();
        DestroyAllResources();
        if (mGl.DeleteProgram)
            for (const Link &l : mLinks) mGl.DeleteProgram(l.id);
        if (mGl.DeleteVertexArrays) {
            if (mEmptyVao) mGl.DeleteVertexArrays(1, &mEmptyVao);
            if (mUiVao) mGl.DeleteVertexArrays(1, &mUiVao);
        }
        if (mGl.DeleteBuffers) {
            if (mUiVbo) mGl.DeleteBuffers(1, &mUiVbo);
            if (mUiIbo) mGl.DeleteBuffers(1, &mUiIbo);
        }
    }

    bool Init(const GlDeviceDesc &inDesc, std::string *outError) {
        std::string missing;
        if (!mGl.Load(inDesc.getProcAddress, &missing)) {
            if (outError) *outError = "GL entry points missing: " + missing;
            return false;
        }
        mGl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &mMaxTexture);
        if (mMaxTexture <= 0) mMaxTexture = 2048;
        mGl.GetIntegerv(GL_MAX_SAMPLES, &mMaxSamples);
        if (const GLubyte *r = mGl.GetString(GL_RENDERER)) mRenderer = reinterpret_cast<const char *>(r);
        mGl.GenVertexArrays(1, &mEmptyVao);
        mGl.GenVertexArrays(1, &mUiVao);
        mGl.GenBuffers(1, &mUiVbo);
        mGl.GenBuffers(1, &mUiIbo);
        mGl.BindVertexArray(mUiVao);
        mGl.BindBuffer(GL_ARRAY_BUFFER, mUiVbo);
        mGl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mUiIbo);
        const GLsizei stride = sizeof(UiVertex);
        mGl.EnableVertexAttribArray(0);
        mGl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void *>(offsetof(UiVertex, x)));
        mGl.EnableVertexAttribArray(2);
        mGl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                reinterpret_cast<void *>(offsetof(UiVertex, color)));
        mGl.EnableVertexAttribArray(3);
        mGl.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void *>(offsetof(UiVertex, u)));
        mGl.EnableVertexAttribArray(4);
        mGl.VertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void *>(offsetof(UiVertex, textured)));
        mGl.BindVertexArray(0);
        if (!CreateBuiltins(outError)) return false;
        // The FXAA pass is linked with its first target (SceneTarget), not here: where anti-aliasing
        // resolves to off or to multisampling (every software rasterizer, most GPUs) it is never
        // drawn, and a linked program costs the driver about 1 MB however rarely it is used.
        SetAntiAliasing(inDesc.antiAliasing);
        GLenum err = mGl.GetError();
        if (err != GL_NO_ERROR) Log::Warning("Render: GL error 0x{:x} during start-up", unsigned(err));
        return true;
    }

    RenderBackend Backend() const override { return RenderBackend::Gl; }
    std::string RendererName() const override { return mRenderer; }
    int MaxTextureSize() const override { return mMaxTexture; }

    bool ReadPixels(Bitmap &outImage) override {
        outImage.width = FramebufferWidth();
        outImage.height = FramebufferHeight();
        outImage.pixels.resize(size_t(outImage.width) * size_t(outImage.height) * 4);
        if (!ReadPixelRows(0, outImage.height, outImage.pixels.data())) {
            outImage = {};
            return false;
        }
        return true;
    }

    bool ReadPixelRows(int inFirst, int inCount, uint8_t *outRows) override {
        const int w = FramebufferWidth(), h = FramebufferHeight();
        if (inFirst < 0 || inCount <= 0 || inFirst + inCount > h) return false;
        mGl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        mGl.BindFramebuffer(GL_FRAMEBUFFER, 0);  // the finished picture, UI included
        // GL rows start at the bottom; images start at the top. The band is read as GL has it, then
        // turned over in place.
        mGl.ReadPixels(0, h - inFirst - inCount, w, inCount, GL_RGBA, GL_UNSIGNED_BYTE, outRows);
        if (mGl.GetError() != GL_NO_ERROR) return false;
        const size_t row = size_t(w) * 4;
        for (int y = 0; y < inCount / 2; ++y)
            std::swap_ranges(outRows + size_t(y) * row, outRows + size_t(y + 1) * row, outRows + size_t(inCount - 1 - y) * row);
        // The window is opaque, whatever the blended alpha says.
        for (size_t i = 3; i < row * size_t(inCount); i += 4) outRows[i] = 255;
        return true;
    }

private:
    // ---- resources

    template <class T> static T &SlotOf(std::vector<T> &ioVec, uint32_t inSlot) {
        if (ioVec.size() <= inSlot) ioVec.resize(inSlot + 1);
        return ioVec[inSlot];
    }

    // The driver keeps the packed form (detail/PackedMesh.h); the packing is transient. The layout
    // may change with an update (texture coordinates coming or going, the index size), so the
    // attribute pointers are set with every upload.
    void UploadMesh(GlMesh &ioMesh, const MeshData &inData) {
        const detail::PackedMesh packed = detail::PackMesh(inData);
        mGl.BindVertexArray(ioMesh.vao);
        mGl.BindBuffer(GL_ARRAY_BUFFER, ioMesh.vbo);
        mGl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.vertices.size()), packed.vertices.data(), ioMesh.usage);
        const GLsizei stride = GLsizei(packed.stride);
        auto at = [](uint32_t inOffset) { return reinterpret_cast<void *>(uintptr_t(inOffset)); };
        mGl.EnableVertexAttribArray(0);
        mGl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(detail::kPackedPositionOffset));
        mGl.EnableVertexAttribArray(1);
        mGl.VertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, at(detail::kPackedNormalOffset));
        mGl.EnableVertexAttribArray(2);
        mGl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(detail::kPackedColorOffset));
        if (packed.hasUv) {
            mGl.EnableVertexAttribArray(3);
            mGl.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(detail::kPackedUvOffset));
        } else {
            // aUv reads the attribute's default, (0, 0): nothing sets generic attribute values.
            mGl.DisableVertexAttribArray(3);
        }
        mGl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ioMesh.ibo);
        mGl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(packed.indices.size()), packed.indices.data(),
                       ioMesh.usage);
        mGl.BindVertexArray(0);
        ioMesh.indexCount = GLsizei(packed.indexCount);
        ioMesh.indexType = packed.shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    }

    bool OnCreateMesh(uint32_t inSlot, const MeshData &inData, MeshUsage inUsage) override {
        GlMesh &m = SlotOf(mMeshes, inSlot);
        m = {};
        m.usage = inUsage == MeshUsage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        mGl.GenVertexArrays(1, &m.vao);
        mGl.GenBuffers(1, &m.vbo);
        mGl.GenBuffers(1, &m.ibo);
        UploadMesh(m, inData);
        return mGl.GetError() == GL_NO_ERROR;
    }

    bool OnUpdateMesh(uint32_t inSlot, const MeshData &inData) override {
        UploadMesh(mMeshes[inSlot], inData);
        return mGl.GetError() == GL_NO_ERROR;
    }

    void OnDestroyMesh(uint32_t inSlot) override {
        GlMesh &m = mMeshes[inSlot];
        mGl.DeleteVertexArrays(1, &m.vao);
        mGl.DeleteBuffers(1, &m.vbo);
        mGl.DeleteBuffers(1, &m.ibo);
        m = {};
    }

    bool OnCreateTexture(uint32_t inSlot, const TextureDesc &inDesc, const uint8_t *inPixels) override {
        GlTexture &t = SlotOf(mTextures, inSlot);
        mGl.GenTextures(1, &t.id);
        mGl.ActiveTexture(GL_TEXTURE0);
        mGl.BindTexture(GL_TEXTURE_2D, t.id);
        mBoundTexture = 0;
        mGl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool r8 = inDesc.format == TextureFormat::R8;
        mGl.TexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, inDesc.width, inDesc.height, 0, r8 ? GL_RED : GL_RGBA,
                       GL_UNSIGNED_BYTE, inPixels);
        const bool nearest = inDesc.filter == TextureFilter::Nearest;
        GLint minFilter = nearest ? GL_NEAREST : GL_LINEAR;
        if (inDesc.mipmaps) minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
        mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = inDesc.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (r8) {
            // A one-channel atlas reads as white with the texel as alpha, so
            // glyphs tint exactly like images.
            mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
        if (inDesc.mipmaps && inPixels)
            UploadMipChain(inDesc, inPixels);
        else if (inDesc.mipmaps)
            mGl.GenerateMipmap(GL_TEXTURE_2D);
        return mGl.GetError() == GL_NO_ERROR;
    }

    /// The smaller levels of a new texture, box-filtered here rather than by glGenerateMipmap: a
    /// software rasterizer makes those with a shader it compiles on first use, which cost the first
    /// frame tens of milliseconds for a handful of small UI pictures.
    void UploadMipChain(const TextureDesc &inDesc, const uint8_t *inPixels) {
        const int bpp = inDesc.format == TextureFormat::R8 ? 1 : 4;
        const GLenum format = bpp == 1 ? GL_RED : GL_RGBA;
        const GLenum internal = bpp == 1 ? GL_R8 : GL_RGBA8;
        int w = inDesc.width, h = inDesc.height;
        std::vector<uint8_t> level(inPixels, inPixels + size_t(w) * size_t(h) * size_t(bpp)), next;
        for (int l = 1; w > 1 || h > 1; ++l) {
            const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
            next.assign(size_t(nw) * size_t(nh) * size_t(bpp), 0);
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x) {
                    const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                    for (int c = 0; c < bpp; ++c) {
                        auto at = [&](int xx, int yy) { return int(level[(size_t(yy) * size_t(w) + size_t(xx)) * size_t(bpp) + size_t(c)]); };
                        next[(size_t(y) * size_t(nw) + size_t(x)) * size_t(bpp) + size_t(c)] =
                            uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
                    }
                }
            mGl.TexImage2D(GL_TEXTURE_2D, l, internal, nw, nh, 0, format, GL_UNSIGNED_BYTE, next.data());
            level.swap(next);
            w = nw;
            h = nh;
        }
    }

    bool OnUpdateTexture(uint32_t inSlot, const TextureDesc &inDesc, const IntRect &inRegion,
                         const uint8_t *inPixels) override {
        mGl.ActiveTexture(GL_TEXTURE0);
        mGl.BindTexture(GL_TEXTURE_2D, mTextures[inSlot].id);
        mBoundTexture = 0;
        mGl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool r8 = inDesc.format == TextureFormat::R8;
        mGl.TexSubImage2D(GL_TEXTURE_2D, 0, inRegion.x, inRegion.y, inRegion.width, inRegion.height,
                          r8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, inPixels);
        if (inDesc.mipmaps) mGl.GenerateMipmap(GL_TEXTURE_2D);
        return mGl.GetError() == GL_NO_ERROR;
    }

    void OnDestroyTexture(uint32_t inSlot) override {
        mGl.DeleteTextures(1, &mTextures[inSlot].id);
        mTextures[inSlot] = {};
        mBoundTexture = 0;
    }

    GLuint Compile(GLenum inStage, const std::string &inSource, std::string *outError) {
        GLuint s = mGl.CreateShader(inStage);
        const char *src = inSource.c_str();
        mGl.ShaderSource(s, 1, &src, nullptr);
        mGl.CompileShader(s);
        GLint ok = 0;
        mGl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            mGl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            if (outError) *outError = std::string(inStage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
            mGl.DeleteShader(s);
            return 0;
        }
        return s;
    }

    bool OnCreateShader(uint32_t inSlot, const ShaderDesc &inDesc, std::string *outError) override {
        GlProgram &variant = SlotOf(mVariants, inSlot);
        ReleaseProgram(variant);
        SlotOf(mDeferred, inSlot).reset();
        if (!inDesc.untexturedVariant) return BuildProgram(SlotOf(mPrograms, inSlot), inDesc, "", outError);
        // Nearly every draw of a shader with an untextured build is untextured (a whole ride is): the
        // textured build is made at its first draw. Each linked program costs the driver about 1 MB
        // (llvmpipe) however rarely it is drawn. Both builds share their source, so one that compiled
        // says the other will.
        if (!BuildProgram(variant, inDesc, "#define NO_TEXTURE 1\n", outError)) return false;
        SlotOf(mPrograms, inSlot) = {};
        mDeferred[inSlot] = std::make_unique<ShaderDesc>(inDesc);
        return true;
    }

    /// The program a draw with inShader uses: the untextured build for untextured draws where there
    /// is one; the textured build made now when it was put off and this is its first draw.
    GlProgram &ProgramFor(uint32_t inShader, bool inTextured) {
        GlProgram &full = mPrograms[inShader];
        const bool hasVariant = inShader < mVariants.size() && mVariants[inShader].id;
        if (hasVariant && !inTextured) return mVariants[inShader];
        if (!full.id && inShader < mDeferred.size() && mDeferred[inShader]) {
            std::string why;
            const std::unique_ptr<ShaderDesc> desc = std::move(mDeferred[inShader]);
            mBoundProgram = nullptr;
            if (!BuildProgram(full, *desc, "", &why)) {
                Log::Warning("Render: shader '{}' with a texture did not build ({}); drawn without it", desc->name, why);
                ReleaseProgram(full);
            }
        }
        return full.id || !hasVariant ? full : mVariants[inShader];
    }

    bool BuildProgram(GlProgram &outProgram, const ShaderDesc &inDesc, const char *inDefines, std::string *outError) {
        const std::string head = std::string(mEs ? "#version 300 es\n" : "#version 330 core\n") +
                                 "precision highp float;\nprecision highp int;\n" + inDefines;
        const std::string vs =
            head + (inDesc.prelude ? detail::VertexPrelude() : "") + "#line 1\n" + inDesc.vertexSource;
        const std::string fs =
            head + (inDesc.prelude ? detail::FragmentPrelude() : "") + "#line 1\n" + inDesc.fragmentSource;
        outProgram = {};
        std::string key = vs;
        key.append(1, '\0').append(fs);
        for (Link &l : mLinks)
            if (l.sources == key) {
                ++l.users;
                return Locate(outProgram, l.id, inDesc);
            }
        const GLuint p = LinkProgram(vs, fs, outError);
        if (!p) return false;
        mLinks.push_back({std::move(key), p, 1});
        return Locate(outProgram, p, inDesc);
    }

    /// One linked program from the two stages' full sources (0, with the log in outError, on failure).
    GLuint LinkProgram(const std::string &vs, const std::string &fs, std::string *outError) {
        GLuint v = Compile(GL_VERTEX_SHADER, vs, outError);
        if (!v) return 0;
        GLuint f = Compile(GL_FRAGMENT_SHADER, fs, outError);
        if (!f) {
            mGl.DeleteShader(v);
            return 0;
        }
        GLuint p = mGl.CreateProgram();
        mGl.AttachShader(p, v);
        mGl.AttachShader(p, f);
        mGl.BindAttribLocation(p, 0, "aPosition");
        mGl.BindAttribLocation(p, 1, "aNormal");
        mGl.BindAttribLocation(p, 2, "aColor");
        mGl.BindAttribLocation(p, 3, "aUv");
        mGl.BindAttribLocation(p, 4, "aTextured");
        mGl.LinkProgram(p);
        // Detached as well as deleted, the stages go now rather than with the program: a linked
        // program needs neither their source nor their compiled form.
        mGl.DetachShader(p, v);
        mGl.DetachShader(p, f);
        mGl.DeleteShader(v);
        mGl.DeleteShader(f);
        mCompiled = true;
        GLint ok = 0;
        mGl.GetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            mGl.GetProgramInfoLog(p, sizeof log, nullptr, log);
            if (outError) *outError = std::string("link: ") + log;
            mGl.DeleteProgram(p);
            return 0;
        }
        return p;
    }

    /// Fills outProgram with program p's uniform locations and inDesc's constants.
    bool Locate(GlProgram &outProgram, GLuint p, const ShaderDesc &inDesc) {
        GlProgram &g = outProgram;
        g = {};
        g.id = p;
        auto loc = [&](const char *n) { return mGl.GetUniformLocation(p, n); };
        g.model = loc("uModel");
        g.normalMatrix = loc("uNormalMatrix");
        g.view = loc("uView");
        g.proj = loc("uProj");
        g.cameraPos = loc("uCameraPos");
        g.color = loc("_Color");
        g.mainTex = loc("_MainTex");
        g.lightDir = loc("uLightDir");
        g.lightColor = loc("uLightColor");
        g.ambientSky = loc("uAmbientSky");
        g.ambientGround = loc("uAmbientGround");
        g.fogColor = loc("uFogColor");
        g.fogRange = loc("uFogRange");
        g.skyRight = loc("uRight");
        g.skyUp = loc("uUp");
        g.skyForward = loc("uForward");
        g.skyTop = loc("uSkyTop");
        g.skyHorizon = loc("uSkyHorizon");
        g.skyBottom = loc("uSkyBottom");
        g.sunColor = loc("uSunColor");
        g.sunGlow = loc("uSunGlow");
        g.pixelToClip = loc("uPixelToClip");
        g.scene = loc("uScene");
        g.invSize = loc("uInvSize");
        for (const ShaderConstant &c : inDesc.constants)
            if (const GLint l = loc(c.name.c_str()); l >= 0) g.constants.emplace_back(l, c.value);
        mGl.UseProgram(p);
        if (g.mainTex >= 0) mGl.Uniform1i(g.mainTex, 0);
        if (g.scene >= 0) mGl.Uniform1i(g.scene, 0);
        mGl.UseProgram(0);
        mBoundProgram = nullptr;
        if (mGl.GetError() == GL_NO_ERROR) return true;
        ReleaseProgram(g);
        return false;
    }

    /// Gives up ioProgram's share of its linked program; the last user deletes it.
    void ReleaseProgram(GlProgram &ioProgram) {
        if (ioProgram.id) {
            auto it = std::find_if(mLinks.begin(), mLinks.end(), [&](const Link &l) { return l.id == ioProgram.id; });
            if (it != mLinks.end() && --it->users == 0) {
                mGl.DeleteProgram(it->id);
                mLinks.erase(it);
            }
        }
        if (mBoundProgram == &ioProgram) mBoundProgram = nullptr;
        ioProgram = {};
    }

    void OnDestroyShader(uint32_t inSlot) override {
        if (inSlot < mDeferred.size()) mDeferred[inSlot].reset();
        ReleaseProgram(mPrograms[inSlot]);
        if (inSlot < mVariants.size()) ReleaseProgram(mVariants[inSlot]);
        mBoundProgram = nullptr;
    }

    // ---- anti-aliasing: where the 3D picture is drawn before it reaches the screen

    AntiAliasing OnSetAntiAliasing(AntiAliasing inWanted) override {
        const AntiAliasing mode = ResolveAntiAliasing(inWanted, mRenderer, mMaxSamples);
        if (mode != antiAliasing() || inWanted != mWanted || !mTargetsLogged) {
            Log::Info("Render: anti-aliasing {} ({} asked, renderer \"{}\")", AntiAliasingName(mode),
                      AntiAliasingName(inWanted), mRenderer);
            mTargetsLogged = true;
        }
        mWanted = inWanted;
        mTargetMode = AntiAliasing::Auto;  // rebuilt on the next frame
        return mode;
    }

    void DestroyTargets() {
        if (!mGl.DeleteFramebuffers) return;
        if (mSceneFbo) mGl.DeleteFramebuffers(1, &mSceneFbo);
        if (mSceneColor) mGl.DeleteRenderbuffers(1, &mSceneColor);
        if (mSceneDepth) mGl.DeleteRenderbuffers(1, &mSceneDepth);
        if (mSceneTexture) mGl.DeleteTextures(1, &mSceneTexture);
        if (mResolveFbo) mGl.DeleteFramebuffers(1, &mResolveFbo);
        if (mResolveColor) mGl.DeleteRenderbuffers(1, &mResolveColor);
        mSceneFbo = mSceneColor = mSceneDepth = mSceneTexture = mResolveFbo = mResolveColor = 0;
        mBoundTexture = 0;
        mTargetMode = AntiAliasing::Auto;
    }

    /// The off-screen target of this frame's 3D pass (0: the window itself), made or remade when the
    /// mode or the size changed. A target the driver refuses falls back to drawing straight to the
    /// window, without smoothing (logged once).
    GLuint SceneTarget(int inWidth, int inHeight) {
        const AntiAliasing mode = antiAliasing();
        if (mode == mTargetMode && inWidth == mTargetWidth && inHeight == mTargetHeight) return mSceneFbo;
        DestroyTargets();
        mTargetMode = mode;
        mTargetWidth = inWidth;
        mTargetHeight = inHeight;
        if (mode == AntiAliasing::Off) return 0;
        if (mode == AntiAliasing::Fxaa && !mFxaa.id) {
            std::string why;
            if (!BuildProgram(mFxaa, detail::FxaaShaderDesc(), "", &why)) {
                Log::Warning("Render: the FXAA pass did not build ({}); drawing without anti-aliasing", why);
                ReleaseProgram(mFxaa);
                return 0;  // mTargetMode is set: not tried again every frame
            }
        }
        mGl.GenFramebuffers(1, &mSceneFbo);
        mGl.BindFramebuffer(GL_FRAMEBUFFER, mSceneFbo);
        mGl.GenRenderbuffers(1, &mSceneDepth);
        mGl.BindRenderbuffer(GL_RENDERBUFFER, mSceneDepth);
        if (mode == AntiAliasing::Msaa4) {
            mGl.RenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, inWidth, inHeight);
            mGl.GenRenderbuffers(1, &mSceneColor);
            mGl.BindRenderbuffer(GL_RENDERBUFFER, mSceneColor);
            mGl.RenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, inWidth, inHeight);
            mGl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mSceneColor);
        } else {
            mGl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, inWidth, inHeight);
            mGl.GenTextures(1, &mSceneTexture);
            mGl.ActiveTexture(GL_TEXTURE0);
            mGl.BindTexture(GL_TEXTURE_2D, mSceneTexture);
            mBoundTexture = 0;
            mGl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, inWidth, inHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            mGl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mSceneTexture, 0);
        }
        mGl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mSceneDepth);
        const GLenum status = mGl.CheckFramebufferStatus(GL_FRAMEBUFFER);
        mGl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE || mGl.GetError() != GL_NO_ERROR) {
            Log::Warning("Render: no {} target (status 0x{:x}); drawing without anti-aliasing",
                         AntiAliasingName(mode), unsigned(status));
            DestroyTargets();
            mTargetMode = mode;  // do not try again every frame
            return 0;
        }
        return mSceneFbo;
    }

    /// Brings the 3D picture from its target to the window: a resolve of the samples, or the FXAA pass.
    void ResolveScene(const FramePacket &inFrame) {
        if (mSceneColor) {
            const int w = inFrame.width, h = inFrame.height;
            mGl.GetError();
            mGl.BindFramebuffer(GL_READ_FRAMEBUFFER, mSceneFbo);
            mGl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, mResolveFbo);
            mGl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            if (mResolveFbo) {
                mGl.BindFramebuffer(GL_READ_FRAMEBUFFER, mResolveFbo);
                mGl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
                mGl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            } else if (mGl.GetError() != GL_NO_ERROR) {
                // A multisampled picture resolves only into a buffer of its own format, which the
                // window's need not be (an RGB window, an off-screen surface): resolve into one of
                // ours, then copy that (copies may convert).
                mGl.GenFramebuffers(1, &mResolveFbo);
                mGl.GenRenderbuffers(1, &mResolveColor);
                mGl.BindRenderbuffer(GL_RENDERBUFFER, mResolveColor);
                mGl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
                mGl.BindFramebuffer(GL_FRAMEBUFFER, mResolveFbo);
                mGl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mResolveColor);
                mGl.BindFramebuffer(GL_FRAMEBUFFER, 0);
                ResolveScene(inFrame);
                return;
            }
            mGl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
        mGl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        mGl.Disable(GL_DEPTH_TEST);
        mGl.Disable(GL_BLEND);
        SetCull(false);
        GlProgram &p = mFxaa;
        UseProgram(p, inFrame);
        if (p.invSize >= 0) mGl.Uniform2f(p.invSize, 1.0f / float(inFrame.width), 1.0f / float(inFrame.height));
        BindTexture(mSceneTexture);
        mGl.BindVertexArray(mEmptyVao);
        mGl.DrawArrays(GL_TRIANGLES, 0, 3);
    }

    // ---- frame

    GLint Named(GlProgram &ioProgram, const std::string &inName) {
        auto it = ioProgram.named.find(inName);
        if (it != ioProgram.named.end()) return it->second;
        GLint l = mGl.GetUniformLocation(ioProgram.id, inName.c_str());
        ioProgram.named.emplace(inName, l);
        return l;
    }

    void UseProgram(GlProgram &p, const FramePacket &inFrame) {
        if (mBoundProgram != &p) {
            mGl.UseProgram(p.id);
            mBoundProgram = &p;
            mBoundMaterial = nullptr;
            for (const auto &[location, value] : p.constants) mGl.Uniform1f(location, value);
        }
        if (p.frameStamp != inFrame.frameIndex) {
            p.frameStamp = inFrame.frameIndex;
            const Environment &e = *inFrame.environment;
            auto rgb = [&](GLint l, const Color &c) {
                if (l >= 0) mGl.Uniform3f(l, c.r, c.g, c.b);
            };
            if (p.view >= 0) mGl.UniformMatrix4fv(p.view, 1, GL_FALSE, inFrame.view.Data());
            if (p.proj >= 0) mGl.UniformMatrix4fv(p.proj, 1, GL_FALSE, inFrame.projection.Data());
            if (p.cameraPos >= 0) {
                const Vec3 &c = inFrame.camera.position;
                mGl.Uniform3f(p.cameraPos, c.x, c.y, c.z);
            }
            const Vec3 l = e.lightDirection.Normalized();
            if (p.lightDir >= 0) mGl.Uniform3f(p.lightDir, l.x, l.y, l.z);
            rgb(p.lightColor, e.lightColor);
            rgb(p.ambientSky, e.ambientSky);
            rgb(p.ambientGround, e.ambientGround);
            rgb(p.fogColor, e.fogColor);
            if (p.fogRange >= 0) mGl.Uniform3f(p.fogRange, e.fogStart, e.fogEnd, e.fog ? e.fogMax : 0.0f);
            rgb(p.skyTop, e.skyTop);
            rgb(p.skyHorizon, e.skyHorizon);
            rgb(p.skyBottom, e.skyBottom);
            rgb(p.sunColor, e.sunColor);
            if (p.sunGlow >= 0) mGl.Uniform1f(p.sunGlow, e.sunGlow);
            if (p.pixelToClip >= 0) mGl.Uniform2f(p.pixelToClip, 2.0f / float(inFrame.width), 2.0f / float(inFrame.height));
            if (p.skyForward >= 0) {
                const float tanHalf = std::tan(inFrame.camera.fieldOfView * kDegToRad * 0.5f);
                const float aspect = float(inFrame.width) / float(inFrame.height);
                const Quat &q = inFrame.camera.rotation;
                Vec3 r = q * Vec3::Right() * (tanHalf * aspect), u = q * Vec3::Up() * tanHalf, f = q * Vec3::Forward();
                mGl.Uniform3f(p.skyRight, r.x, r.y, r.z);
                mGl.Uniform3f(p.skyUp, u.x, u.y, u.z);
                mGl.Uniform3f(p.skyForward, f.x, f.y, f.z);
            }
        }
        if (p.globalsVersion != inFrame.globalsVersion) {
            p.globalsVersion = inFrame.globalsVersion;
            for (const GlobalValue &g : inFrame.globals) {
                GLint l = Named(p, g.name);
                if (l < 0) continue;
                if (g.components == 1)
                    mGl.Uniform1f(l, g.value.x);
                else
                    mGl.Uniform4f(l, g.value.x, g.value.y, g.value.z, g.value.w);
            }
        }
    }

    void BindTexture(GLuint inId) {
        if (mBoundTexture == inId) return;
        mGl.ActiveTexture(GL_TEXTURE0);
        mGl.BindTexture(GL_TEXTURE_2D, inId);
        mBoundTexture = inId;
    }

    void SetCull(bool inCull) {
        if (mCulling == int(inCull)) return;
        if (inCull)
            mGl.Enable(GL_CULL_FACE);
        else
            mGl.Disable(GL_CULL_FACE);
        mCulling = int(inCull);
    }

    void ApplyMaterial(const DrawItem &inItem) {
        GlProgram &p = *mBoundProgram;
        const Material &m = *inItem.material;
        if (mBoundMaterial == &m && mBoundTint == inItem.tint) return;
        mBoundMaterial = &m;
        mBoundTint = inItem.tint;
        if (p.color >= 0)
            mGl.Uniform4f(p.color, m.color.r * inItem.tint.r, m.color.g * inItem.tint.g, m.color.b * inItem.tint.b,
                          m.color.a * inItem.tint.a);
        BindTexture(mTextures[inItem.texture].id);
        for (const Material::Param &param : m.Params()) {
            GLint l = Named(p, param.name);
            if (l < 0) continue;
            if (param.components == 1)
                mGl.Uniform1f(l, param.value.x);
            else
                mGl.Uniform4f(l, param.value.x, param.value.y, param.value.z, param.value.w);
        }
        SetCull(m.cull == CullMode::Back);
    }

    static void NormalMatrix(const Mat4 &inM, float outN[9]) {
        // Inverse transpose of the upper 3x3: its columns are the cross
        // products of the model's columns, over the determinant.
        Vec3 c0{inM.m[0][0], inM.m[0][1], inM.m[0][2]};
        Vec3 c1{inM.m[1][0], inM.m[1][1], inM.m[1][2]};
        Vec3 c2{inM.m[2][0], inM.m[2][1], inM.m[2][2]};
        Vec3 a = Cross(c1, c2), b = Cross(c2, c0), c = Cross(c0, c1);
        float det = Dot(c0, a);
        float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
        const Vec3 cols[3] = {a * inv, b * inv, c * inv};
        for (int i = 0; i < 3; ++i) {
            outN[i * 3 + 0] = cols[i].x;
            outN[i * 3 + 1] = cols[i].y;
            outN[i * 3 + 2] = cols[i].z;
        }
    }

    void DrawList(std::span<const DrawItem> inItems, const FramePacket &inFrame) {
        for (const DrawItem &d : inItems) {
            // Untextured draws (nearly all) use the variant without the texture read where there is one.
            GlProgram *program = &ProgramFor(d.shader, d.texture != inFrame.whiteTexture);
            UseProgram(*program, inFrame);
            ApplyMaterial(d);
            GlProgram &p = *program;
            if (p.model >= 0) mGl.UniformMatrix4fv(p.model, 1, GL_FALSE, d.world.Data());
            if (p.normalMatrix >= 0) {
                float n[9];
                NormalMatrix(d.world, n);
                mGl.UniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n);
            }
            const GlMesh &mesh = mMeshes[d.mesh];
            mGl.BindVertexArray(mesh.vao);
            mGl.DrawElements(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr);
        }
    }

    void SetBlend(BlendMode inMode) {
        if (inMode == BlendMode::Opaque) {
            mGl.Disable(GL_BLEND);
            return;
        }
        mGl.Enable(GL_BLEND);
        // Alpha keeps the framebuffer opaque: destination alpha only grows.
        if (inMode == BlendMode::Additive)
            mGl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            mGl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    void OnExecuteFrame(const FramePacket &inFrame) override {
        const Environment &env = *inFrame.environment;
        ReleaseCompiler();
        mBoundProgram = nullptr;
        mBoundMaterial = nullptr;
        mBoundTexture = 0;
        mCulling = -1;

        const GLuint target = SceneTarget(inFrame.width, inFrame.height);
        mGl.BindFramebuffer(GL_FRAMEBUFFER, target);
        mGl.Viewport(0, 0, inFrame.width, inFrame.height);
        mGl.Disable(GL_SCISSOR_TEST);
        mGl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mGl.DepthMask(GL_TRUE);
        const bool sky = inFrame.clear.sky && env.sky;
        const Color bg = sky ? env.skyHorizon : inFrame.clear.color;
        mGl.ClearColor(bg.r, bg.g, bg.b, 1.0f);
        mGl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        mGl.FrontFace(GL_CW);
        mGl.CullFace(GL_BACK);
        mGl.Enable(GL_DEPTH_TEST);
        mGl.DepthFunc(GL_LEQUAL);
        SetBlend(BlendMode::Opaque);
        DrawList(inFrame.opaque, inFrame);

        if (sky) {
            // After the opaque world, at the far plane: only the pixels nothing covers are shaded.
            mGl.DepthMask(GL_FALSE);
            SetCull(false);
            UseProgram(mPrograms[inFrame.skyShader], inFrame);
            mGl.BindVertexArray(mEmptyVao);
            mGl.DrawArrays(GL_TRIANGLES, 0, 3);
            mGl.DepthMask(GL_TRUE);
        }

        if (!inFrame.transparent.empty()) {
            mGl.DepthMask(GL_FALSE);
            BlendMode current = BlendMode::Opaque;
            for (const DrawItem &d : inFrame.transparent) {
                if (d.material->blend != current) {
                    current = d.material->blend;
                    SetBlend(current);
                }
                DrawList({&d, 1}, inFrame);
            }
            mGl.DepthMask(GL_TRUE);
        }

        if (target) ResolveScene(inFrame);
        DrawUi(inFrame);
        mGl.BindVertexArray(0);
        // Hand the frame to the driver now. A window's buffer swap would do it, but a swap of an
        // off-screen (pbuffer) surface does nothing at all, and Mesa then keeps every frame's command
        // batches and orphaned UI buffers queued: the process grew by about 130 KB a frame under
        // SDL_VIDEODRIVER=offscreen (bench/offscreen_memory.sh). A flush before a swap costs nothing.
        mGl.Flush();
    }

    void OnBuiltinsMade() override { ReleaseCompiler(); }

    /// Shaders built since the last frame (or since the built-in ones): the driver may drop its
    /// compiler before anything is drawn with them, and before a scene's meshes are made. Mesa keeps
    /// its GLSL built-in function library (about 6 MB) from the first compile until told so, and a
    /// software rasterizer generates its code at the first draws, so without this both would be held
    /// at once, the process's highest point. A later compile makes the library again (a few
    /// milliseconds, once per frame that compiles).
    void ReleaseCompiler() {
        if (!mCompiled) return;
        mCompiled = false;
        if (mGl.ReleaseShaderCompiler) mGl.ReleaseShaderCompiler();
    }

    void DrawUi(const FramePacket &inFrame) {
        const UiBatch &ui = *inFrame.ui;
        if (ui.IsEmpty()) return;
        mGl.Disable(GL_DEPTH_TEST);
        SetCull(false);
        SetBlend(BlendMode::Alpha);
        UseProgram(mPrograms[inFrame.uiShader], inFrame);
        mGl.BindVertexArray(mUiVao);
        // Orphan and refill: the driver hands out fresh storage instead of waiting for last frame's draws.
        mGl.BindBuffer(GL_ARRAY_BUFFER, mUiVbo);
        mGl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui.Vertices().size() * sizeof(UiVertex)), ui.Vertices().data(),
                       GL_STREAM_DRAW);
        mGl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ui.Indices().size() * sizeof(uint32_t)),
                       ui.Indices().data(), GL_STREAM_DRAW);
        bool scissorOn = false;
        for (const UiDrawCommand &c : ui.Commands()) {
            if (c.indexCount == 0) continue;
            if (c.scissorEnabled) {
                IntRect s = UiBatch::ToGlScissor(c.scissor, inFrame.height);
                if (!scissorOn) mGl.Enable(GL_SCISSOR_TEST);
                scissorOn = true;
                mGl.Scissor(s.x, s.y, s.width, s.height);
            } else if (scissorOn) {
                mGl.Disable(GL_SCISSOR_TEST);
                scissorOn = false;
            }
            uint32_t tex = inFrame.whiteTexture;
            if (c.texture) tex = ResolveTexture(c.texture);
            BindTexture(mTextures[tex].id);
            mGl.DrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                             reinterpret_cast<void *>(size_t(c.firstIndex) * sizeof(uint32_t)));
        }
        if (scissorOn) mGl.Disable(GL_SCISSOR_TEST);
        mGl.Enable(GL_DEPTH_TEST);
    }

    gl::Functions mGl;
    bool mEs = true;
    GLint mMaxTexture = 0;
    std::vector<GlMesh> mMeshes;
    std::vector<GlTexture> mTextures;
    std::vector<GlProgram> mPrograms;
    std::vector<GlProgram> mVariants;  ///< by shader slot: the NO_TEXTURE build, where there is one
    /// The linked programs, each with the full sources it was built from and how many builds (of
    /// shader slots, their variants, the FXAA pass) use it: shaders whose sources are the same
    /// (the built-in lit and unlit ones, which differ by a constant) share one.
    struct Link {
        std::string sources;
        GLuint id = 0;
        int users = 0;
    };
    std::vector<Link> mLinks;
    /// A shader was compiled since the compiler was last released.
    bool mCompiled = false;
    /// By shader slot: the source of a textured build put off until its first draw.
    std::vector<std::unique_ptr<ShaderDesc>> mDeferred;
    GLuint mEmptyVao = 0, mUiVao = 0, mUiVbo = 0, mUiIbo = 0;
    std::string mRenderer;
    GLint mMaxSamples = 0;
    GlProgram mFxaa;  ///< the FXAA pass, linked with the first FXAA target
    GLuint mSceneFbo = 0, mSceneColor = 0, mSceneDepth = 0, mSceneTexture = 0;
    GLuint mResolveFbo = 0, mResolveColor = 0;  ///< made when the window cannot take the resolve itself
    AntiAliasing mTargetMode = AntiAliasing::Auto;  ///< what the targets were made for (Auto: none yet)
    int mTargetWidth = 0, mTargetHeight = 0;
    bool mTargetsLogged = false;
    AntiAliasing mWanted = AntiAliasing::Auto;

    GlProgram *mBoundProgram = nullptr;
    const Material *mBoundMaterial = nullptr;
    Color mBoundTint;
    GLuint mBoundTexture = 0;
    int mCulling = -1;
};

} // namespace

std::unique_ptr<RenderDevice> CreateGlRenderDevice(const GlDeviceDesc &inDesc, std::string *outError) {
    auto device = std::make_unique<GlRenderDevice>(inDesc);
    std::string why;
    if (!device->Init(inDesc, &why)) {
        Log::Error("Render: GL device: {}", why);
        if (outError) *outError = why;
        return nullptr;
    }
    return device;
}

} // namespace eng
