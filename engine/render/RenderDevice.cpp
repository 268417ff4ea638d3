/*
 * Keeps the books for GPU meshes, textures and shaders and turns the draws queued in a frame into
 * culled, sorted lists that a derived backend executes. A resource call checks its input, takes a
 * slot in a pool, then passes that slot to an On... hook, which does the GPU side. Draw and
 * DrawBlobShadow only append to mPending between BeginFrame and EndFrame; EndFrame resolves the
 * handles, builds the opaque and transparent lists and hands a FramePacket to OnExecuteFrame.
 * CreateBuiltins has to succeed before the first frame, since stale shader and texture handles
 * fall back to what it makes. The global values feed the shaders and also the culling test, which
 * must follow the same bend.
 */
#include "engine/render/RenderDevice.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/detail/BuiltinShaders.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Builds a disc of radius 1 from a centre vertex and two rings, so DrawBlobShadow can size it by
// scale alone. That gives 1 + 2 x 24 = 49 vertices and 24 x 9 = 216 indices, or 72 triangles.
MeshData MakeShadowDisc() {
    // Dark centre fading to nothing at the rim, in the x-z plane facing up.
    constexpr int kSegments = 24;
    MeshData m;
    m.vertices.push_back({{0, 0, 0}, {0, 1, 0}, Color32(0, 0, 0, 255), {}});
    // The inner ring at 0.55 is still fairly dark (alpha 190), so most of the fade falls between
    // it and the rim at alpha 0.
    const float rings[2] = {0.55f, 1.0f};
    const uint8_t alpha[2] = {190, 0};
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < kSegments; ++i) {
            float a = 2.0f * kPi * float(i) / kSegments;
            m.vertices.push_back({{std::cos(a) * rings[r], 0, std::sin(a) * rings[r]}, {0, 1, 0},
                                  Color32(0, 0, 0, alpha[r]), {}});
        }
    for (uint32_t i = 0; i < kSegments; ++i) {
        // The modulo closes the ring: segment 23 joins back to segment 0, giving in0 = 24, in1 =
        // 1, out0 = 48 and out1 = 25.
        uint32_t j = (i + 1) % kSegments;
        uint32_t in0 = 1 + i, in1 = 1 + j, out0 = 1 + kSegments + i, out1 = 1 + kSegments + j;
        // One triangle from the centre to the inner ring, then two for the quad between the rings,
        // all wound the same way round.
        m.indices.insert(m.indices.end(), {0, in1, in0, in0, in1, out1, in0, out1, out0});
    }
    return m;
}

// Length of the longest of the three axis columns. A bounding radius multiplied by it still covers
// the mesh under non-uniform scale: axes scaled by 2, 1 and 3 give 3.
float MaxScale(const Mat4 &inM) {
    auto len = [&](int c) {
        return std::sqrt(inM.m[c][0] * inM.m[c][0] + inM.m[c][1] * inM.m[c][1] + inM.m[c][2] * inM.m[c][2]);
    };
    return std::max(len(0), std::max(len(1), len(2)));
}

} // namespace

// Sizes are held at 1 or more because the height divides the width for the aspect ratio. No
// resources are made here: the hooks are pure virtual and the derived object does not exist yet,
// so that waits for CreateBuiltins.
RenderDevice::RenderDevice(int inWidth, int inHeight) : mWidth(std::max(1, inWidth)), mHeight(std::max(1, inHeight)) {
    mShadowMaterial.blend = BlendMode::Alpha;
    // With no culling the disc shows from both sides, so its winding does not matter when it is
    // tilted.
    mShadowMaterial.cull = CullMode::None;
}

RenderDevice::~RenderDevice() = default;

// Stops at the first failing built-in shader and leaves what was already made in the pools, where
// DestroyAllResources finds it.
bool RenderDevice::CreateBuiltins(std::string *outError) {
    for (size_t i = 0; i < size_t(BuiltinShader::Count); ++i) {
        mBuiltins[i] = CreateShader(detail::BuiltinShaderDesc(BuiltinShader(i)), outError);
        if (mBuiltins[i].IsNull()) return false;
    }
    mSkyShader = CreateShader(detail::SkyShaderDesc(), outError);
    mUiShader = CreateShader(detail::UiShaderDesc(), outError);
    if (mSkyShader.IsNull() || mUiShader.IsNull()) return false;
    const uint8_t white[4] = {255, 255, 255, 255};
    mWhite = CreateTexture(TextureDesc{1, 1, TextureFormat::Rgba8, TextureFilter::Nearest}, white);
    mShadowDisc = CreateMesh(MakeShadowDisc());
    // The shadow material can get its shader only now, once the built-in ones exist.
    mShadowMaterial.shader = mBuiltins[size_t(BuiltinShader::Unlit)];
    if (mWhite.IsNull() || mShadowDisc.IsNull()) {
        // CreateTexture and CreateMesh only log their failures, so the caller's message is written
        // here; for shaders CreateShader has already filled it in.
        if (outError) *outError = "built-in texture or mesh could not be created";
        return false;
    }
    OnBuiltinsMade();
    return true;
}

// Calls the hooks directly, past the guards in the Destroy functions, so the built-ins go too. It
// must run while the derived object is alive: by the time the base destructor runs, the overrides
// can no longer be reached.
void RenderDevice::DestroyAllResources() {
    mMeshes.ForEach([&](uint32_t slot, MeshInfo &) { OnDestroyMesh(slot); });
    mTextures.ForEach([&](uint32_t slot, TextureDesc &) { OnDestroyTexture(slot); });
    mShaders.ForEach([&](uint32_t slot, uint8_t &) { OnDestroyShader(slot); });
    mMeshes = {};
    mTextures = {};
    mShaders = {};
}

// ---- meshes

MeshHandle RenderDevice::CreateMesh(const MeshData &inData, MeshUsage inUsage) {
    std::string why;
    if (!inData.Validate(&why)) {
        Log::Error("Render: mesh rejected: {}", why);
        return {};
    }
    MeshInfo info;
    info.vertexCount = uint32_t(inData.vertices.size());
    info.indexCount = uint32_t(inData.indices.size());
    info.usage = inUsage;
    info.bounds = inData.ComputeBounds();
    // Stored once so that IsVisible needs only a centre and a scaled radius for each draw.
    info.radius = info.bounds.Extents().Length();
    // The slot is taken before the upload because the backend files its data under it; a failed
    // upload gives the slot back.
    const MeshHandle h = mMeshes.Add(info);
    if (!OnCreateMesh(h.Slot(), inData, inUsage)) {
        mMeshes.Remove(h);
        Log::Error("Render: mesh upload failed");
        return {};
    }
    return h;
}

bool RenderDevice::UpdateMesh(MeshHandle inMesh, const MeshData &inData) {
    if (!mMeshes.IsValid(inMesh)) return false;
    std::string why;
    if (!inData.Validate(&why)) {
        Log::Error("Render: mesh update rejected: {}", why);
        return false;
    }
    // The upload comes before the bookkeeping, so after a failure the recorded counts and bounds
    // stay as they were. Queued draws hold only the handle, so an update made before EndFrame
    // changes what they cull and draw.
    if (!OnUpdateMesh(inMesh.Slot(), inData)) return false;
    MeshInfo &info = *mMeshes.Get(inMesh);
    info.vertexCount = uint32_t(inData.vertices.size());
    info.indexCount = uint32_t(inData.indices.size());
    info.bounds = inData.ComputeBounds();
    info.radius = info.bounds.Extents().Length();
    return true;
}

void RenderDevice::DestroyMesh(MeshHandle inMesh) {
    // The shadow disc is shared by all blob shadows and made only once, so a request to destroy it
    // is ignored.
    if (inMesh == mShadowDisc) return;
    if (mMeshes.IsValid(inMesh)) {
        OnDestroyMesh(inMesh.Slot());
        mMeshes.Remove(inMesh);
    }
}

// ---- textures

TextureHandle RenderDevice::CreateTexture(const TextureDesc &inDesc, std::span<const uint8_t> inPixels) {
    const int maxSide = MaxTextureSize();
    if (inDesc.width <= 0 || inDesc.height <= 0 || inDesc.width > maxSide || inDesc.height > maxSide) {
        Log::Error("Render: texture size {}x{} out of range (limit {})", inDesc.width, inDesc.height, maxSide);
        return {};
    }
    // Computed only after both sides are known to be positive and within the limit, and widened to
    // size_t before multiplying so the product is not formed in int.
    const size_t bytes = size_t(inDesc.width) * size_t(inDesc.height) * size_t(BytesPerTexel(inDesc.format));
    if (!inPixels.empty() && inPixels.size() != bytes) {
        Log::Error("Render: texture data is {} bytes, {}x{} needs {}", inPixels.size(), inDesc.width, inDesc.height,
                   bytes);
        return {};
    }
    const TextureHandle h = mTextures.Add(inDesc);
    // Declared outside the branch because pixels may point into it until OnCreateTexture returns.
    // The backend thus gets a full buffer even when the caller passed no pixels.
    std::vector<uint8_t> zeros;
    const uint8_t *pixels = inPixels.data();
    if (inPixels.empty()) {
        zeros.assign(bytes, 0);
        pixels = zeros.data();
    }
    if (!OnCreateTexture(h.Slot(), inDesc, pixels)) {
        mTextures.Remove(h);
        Log::Error("Render: texture upload failed");
        return {};
    }
    return h;
}

TextureHandle RenderDevice::CreateTexture(const Bitmap &inImage, TextureFilter inFilter, TextureWrap inWrap,
                                          bool inMipmaps) {
    TextureDesc d{inImage.width, inImage.height, TextureFormat::Rgba8, inFilter, inWrap, inMipmaps};
    if (inImage.IsEmpty()) {
        Log::Error("Render: texture from an empty image");
        return {};
    }
    // A white picture on transparent (every generated icon is one) is all in its alpha: a one-channel
    // texture, which reads back as white with that alpha, samples the same at a quarter of the size.
    const std::vector<uint8_t> &px = inImage.pixels;
    bool white = true;
    // The AND of the three colour bytes is 255 only if each of them is 255; a single 254 makes it
    // 254 and ends the loop. An empty image would count as white, but it has been turned away
    // above.
    for (size_t i = 0; white && i + 3 < px.size(); i += 4) white = (px[i] & px[i + 1] & px[i + 2]) == 255;
    if (white) {
        std::vector<uint8_t> alpha(px.size() / 4);
        for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = px[i * 4 + 3];
        // The stored format also governs later updates: UpdateTexture takes its byte count from
        // it, so such a texture expects R8 data, not the RGBA8 of the source picture.
        d.format = TextureFormat::R8;
        return CreateTexture(d, alpha);
    }
    return CreateTexture(d, inImage.pixels);
}

TextureHandle RenderDevice::CreateTextureFromEncoded(std::span<const uint8_t> inBytes, std::string *outError) {
    Bitmap img;
    std::string why;
    if (!DecodeImage(inBytes, img, &why)) {
        Log::Warning("Render: picture not decoded: {}", why);
        if (outError) *outError = why;
        return {};
    }
    // CreateTexture would refuse this size too, but it has no way to give the caller a reason, so
    // the limit is tested here first.
    if (img.width > MaxTextureSize() || img.height > MaxTextureSize()) {
        why = "picture larger than the texture limit";
        Log::Warning("Render: {}", why);
        if (outError) *outError = why;
        return {};
    }
    TextureHandle h = CreateTexture(img, TextureFilter::Linear, TextureWrap::Clamp, true);
    if (h.IsNull() && outError) *outError = "texture creation failed";
    return h;
}

bool RenderDevice::UpdateTexture(TextureHandle inTexture, const IntRect &inRegion, std::span<const uint8_t> inPixels) {
    const TextureDesc *desc = mTextures.Get(inTexture);
    if (!desc) return false;
    const TextureDesc &d = *desc;
    // Width and height are compared with the room left after x and y, because x + width could
    // overflow. With a texture 64 wide and x = 60, a width of 4 fits and 8 is refused. The sign
    // checks come first so the subtraction itself cannot overflow.
    if (inRegion.width <= 0 || inRegion.height <= 0 || inRegion.x < 0 || inRegion.y < 0 ||
        inRegion.width > d.width - inRegion.x || inRegion.height > d.height - inRegion.y) {
        Log::Error("Render: texture update region {},{} {}x{} outside {}x{}", inRegion.x, inRegion.y, inRegion.width,
                   inRegion.height, d.width, d.height);
        return false;
    }
    const size_t bytes = size_t(inRegion.width) * size_t(inRegion.height) * size_t(BytesPerTexel(d.format));
    // Unlike in CreateTexture, an empty buffer is an error here, since the region needs at least
    // one texel.
    if (inPixels.size() != bytes) {
        Log::Error("Render: texture update has {} bytes, region needs {}", inPixels.size(), bytes);
        return false;
    }
    return OnUpdateTexture(inTexture.Slot(), d, inRegion, inPixels.data());
}

void RenderDevice::DestroyTexture(TextureHandle inTexture) {
    if (inTexture == mWhite) return;
    if (mTextures.IsValid(inTexture)) {
        OnDestroyTexture(inTexture.Slot());
        mTextures.Remove(inTexture);
    }
}

// ---- shaders

ShaderHandle RenderDevice::CreateShader(const ShaderDesc &inDesc, std::string *outError) {
    if (inDesc.vertexSource.empty() || inDesc.fragmentSource.empty()) {
        if (outError) *outError = "shader '" + inDesc.name + "' has an empty stage";
        Log::Error("Render: shader '{}' has an empty stage", inDesc.name);
        return {};
    }
    // The pool's byte carries no information; the pool is there to hand out slots and to tell live
    // handles from stale ones.
    const ShaderHandle h = mShaders.Add(0);
    std::string why;
    if (!OnCreateShader(h.Slot(), inDesc, &why)) {
        mShaders.Remove(h);
        Log::Error("Render: shader '{}' failed: {}", inDesc.name, why);
        if (outError) *outError = why;
        return {};
    }
    return h;
}

void RenderDevice::DestroyShader(ShaderHandle inShader) {
    // The built-in, sky and UI shaders outlive such requests, because ResolveShader and EndFrame
    // use their slots without checking them.
    for (ShaderHandle b : mBuiltins)
        if (b == inShader) return;
    if (inShader == mSkyShader || inShader == mUiShader) return;
    if (mShaders.IsValid(inShader)) {
        OnDestroyShader(inShader.Slot());
        mShaders.Remove(inShader);
    }
}

uint32_t RenderDevice::ResolveShader(ShaderHandle inShader) const {
    return mShaders.IsValid(inShader) ? inShader.Slot() : mBuiltins[size_t(BuiltinShader::Lit)].Slot();
}

uint32_t RenderDevice::ResolveTexture(TextureHandle inTexture) const {
    return mTextures.IsValid(inTexture) ? inTexture.Slot() : mWhite.Slot();
}

// ---- globals

RenderDevice::GlobalValue *RenderDevice::FindGlobal(std::string_view inName) {
    for (GlobalValue &g : mGlobals)
        if (g.name == inName) return &g;
    return nullptr;
}

const RenderDevice::GlobalValue *RenderDevice::FindGlobal(std::string_view inName) const {
    for (const GlobalValue &g : mGlobals)
        if (g.name == inName) return &g;
    return nullptr;
}

void RenderDevice::SetGlobal(std::string_view inName, const Vec4 &inValue, uint8_t inComponents) {
    if (GlobalValue *g = FindGlobal(inName)) {
        // Setting the same value again leaves the version alone, so a backend can compare versions
        // to see whether anything changed. Setting "_Dist" to 20 twice raises it once at most.
        if (g->value == inValue && g->components == inComponents) return;
        g->value = inValue;
        g->components = inComponents;
    } else {
        mGlobals.push_back({std::string(inName), inValue, inComponents});
    }
    ++mGlobalsVersion;
}

// A float is stored in x with one component, so GetGlobalVector on it returns (value, 0, 0, 0),
// and GetGlobalFloat on a vector returns its x.
void RenderDevice::SetGlobalFloat(std::string_view inName, float inValue) { SetGlobal(inName, {inValue, 0, 0, 0}, 1); }
void RenderDevice::SetGlobalVector(std::string_view inName, const Vec4 &inValue) { SetGlobal(inName, inValue, 4); }

float RenderDevice::GetGlobalFloat(std::string_view inName, float inFallback) const {
    const GlobalValue *g = FindGlobal(inName);
    return g ? g->value.x : inFallback;
}

Vec4 RenderDevice::GetGlobalVector(std::string_view inName, const Vec4 &inFallback) const {
    const GlobalValue *g = FindGlobal(inName);
    return g ? g->value : inFallback;
}

// Call it between frames: BeginFrame gives the size to the UI batch, while EndFrame reads it again
// for culling and projection, and the two should agree.
void RenderDevice::SetFramebufferSize(int inWidth, int inHeight) {
    mWidth = std::max(1, inWidth);
    mHeight = std::max(1, inHeight);
}

// ---- frame

void RenderDevice::BeginFrame(const CameraView &inCamera, const ClearDesc &inClear) {
    ENG_ASSERT(!mInFrame, "BeginFrame called twice without EndFrame");
    mInFrame = true;
    // Camera and clear settings are copied, so the caller may change its own right away, unlike a
    // Material given to Draw.
    mCamera = inCamera;
    mClear = inClear;
    mPending.clear();
    mUi.Reset(float(mWidth), float(mHeight));
}

void RenderDevice::Draw(MeshHandle inMesh, const Material &inMaterial, const Mat4 &inWorld) {
    ENG_ASSERT(mInFrame, "Draw outside BeginFrame/EndFrame");
    // The handle is not checked here; EndFrame looks it up and counts a stale one as skipped.
    mPending.push_back({inMesh, &inMaterial, inWorld, Color::White()});
}

void RenderDevice::DrawBlobShadow(const Vec3 &inGroundPoint, const Vec3 &inGroundNormal, float inRadius,
                                  float inOpacity) {
    ENG_ASSERT(mInFrame, "DrawBlobShadow outside BeginFrame/EndFrame");
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(inRadius > 0) || !(inOpacity > 0)) return;
    Vec3 n = inGroundNormal.Normalized();
    // A normal without length gives no direction, so the disc lies flat.
    if (n.LengthSq() == 0) n = Vec3::Up();
    // The axis that turns the disc's up direction onto n. For n = (0.6, 0.8, 0) it is (0, 0, -0.6)
    // and the angle is acos(0.8), about 36.9 degrees.
    Vec3 axis = Cross(Vec3::Up(), n);
    Quat q = Quat::Identity();
    // When n points straight up or down the axis vanishes and the disc stays unrotated, which
    // suits both cases as it is drawn two-sided. The clamp keeps a rounded n.y just above 1 from
    // making acos return NaN.
    if (axis.LengthSq() > 1e-10f) q = Quat::AngleAxis(std::acos(Clamp(n.y, -1.0f, 1.0f)) * kRadToDeg, axis);
    // Lifted a little off the ground so it never fights the surface for depth.
    Mat4 world = Mat4::TRS(inGroundPoint + n * 0.03f, q, {inRadius, 1, inRadius});
    // Opacity travels in the tint's alpha, so shadows of different strength can share one
    // material.
    mPending.push_back({mShadowDisc, &mShadowMaterial, world, Color(1, 1, 1, Clamp01(inOpacity))});
}

// Tests a bounding sphere in view space and errs towards keeping a draw. inView is the view matrix
// without projection, so c.z can be compared with the near and far planes. outDepth is written
// even when the result is false.
bool RenderDevice::IsVisible(const MeshInfo &inInfo, const Mat4 &inWorld, const Mat4 &inView,
                             float &outDepth) const {
    const Vec3 c = inView.TransformPoint(inWorld.TransformPoint(inInfo.bounds.Center()));
    const float r = inInfo.radius * MaxScale(inWorld);
    outDepth = c.z;
    const float z0 = c.z - r, z1 = c.z + r;
    if (z1 < mCamera.nearPlane || z0 > mCamera.farPlane) return false;

    // The bend moves things sideways and up by curvature x (depth - dist)^2,
    // which grows with depth: the sphere's nearest and farthest depths bound it.
    const float dist = GetGlobalFloat(kCurveDistance);
    // Nothing bends nearer than dist, hence the clamp at 0. With dist 20, depths 30 to 40 and cx =
    // -0.01, d0 = 10 and d1 = 20 give offsets of -1 and -4. Curvature may have either sign, so min
    // and max decide which end widens which side: here x0 moves by -4 and x1 by -1.
    const float d0 = std::max(z0 - dist, 0.0f), d1 = std::max(z1 - dist, 0.0f);
    const float cx = GetGlobalFloat(kCurvatureX), cy = GetGlobalFloat(kCurvatureY);
    const float bx0 = cx * d0 * d0, bx1 = cx * d1 * d1, by0 = cy * d0 * d0, by1 = cy * d1 * d1;
    const float x0 = c.x - r + std::min(bx0, bx1), x1 = c.x + r + std::max(bx0, bx1);
    const float y0 = c.y - r + std::min(by0, by1), y1 = c.y + r + std::max(by0, by1);

    const float tanHalf = std::tan(mCamera.fieldOfView * kDegToRad * 0.5f);
    const float aspect = float(mWidth) / float(mHeight);
    // The view is widest at the sphere's far depth, so that width is used for the whole sphere. At
    // z1 = 40 with a 60 degree field of view, yLimit is about 23.1, and at 16:9 xLimit is about
    // 41.1.
    const float yLimit = z1 * tanHalf, xLimit = yLimit * aspect;
    return !(x0 > xLimit || x1 < -xLimit || y0 > yLimit || y1 < -yLimit);
}

void RenderDevice::EndFrame() {
    ENG_ASSERT(mInFrame, "EndFrame without BeginFrame");
    RenderStats stats;
    // Each submission ends up skipped, culled or in one of the two lists, so those counts add up
    // to this one.
    stats.drawsSubmitted = uint32_t(mPending.size());
    const Mat4 view = mCamera.ViewMatrix();
    mOpaque.clear();
    mTransparent.clear();
    // Room for every submission in either list: the lists grow only when the scene submits more than
    // ever before, not each time the camera brings a few more of its objects into view.
    mOpaque.reserve(mPending.size());
    mTransparent.reserve(mPending.size());
    for (const Pending &p : mPending) {
        const MeshInfo *info = mMeshes.Get(p.mesh);
        if (!info || info->indexCount == 0) {
            ++stats.drawsSkipped;
            continue;
        }
        DrawItem item;
        if (!IsVisible(*info, p.world, view, item.depth)) {
            ++stats.drawsCulled;
            continue;
        }
        item.meshHandle = p.mesh;
        item.mesh = p.mesh.Slot();
        // Handles are resolved now and not in Draw, so a shader or texture destroyed in between
        // falls back instead of leaving a dead slot in the list.
        item.shader = ResolveShader(p.material->shader);
        item.texture = ResolveTexture(p.material->texture);
        item.indexCount = info->indexCount;
        item.material = p.material;
        item.world = p.world;
        item.tint = p.tint;
        std::vector<DrawItem> &list = p.material->IsTransparent() ? mTransparent : mOpaque;
        // Numbered within its own list, so no two items there share an order and both sorts below
        // have a definite result.
        item.order = uint32_t(list.size());
        list.push_back(item);
    }
    // Fewest state changes for opaque; painter's order for blended. Ties keep the order of submission
    // (what a stable sort gives, without the temporary buffer it allocates every frame).
    std::sort(mOpaque.begin(), mOpaque.end(), [](const DrawItem &a, const DrawItem &b) {
        if (a.shader != b.shader) return a.shader < b.shader;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.material->Id() != b.material->Id()) return a.material->Id() < b.material->Id();
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.order < b.order;
    });
    std::sort(mTransparent.begin(), mTransparent.end(), [](const DrawItem &a, const DrawItem &b) {
        // Larger view depth goes first. The depth is that of the bounds centre, so large or
        // interlocking transparent meshes are ordered by their middles.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });

    // Starting values that make the first draw count as a change. The last state carries over from
    // the opaque list to the transparent one: shader slots 1, 1, 4 followed by 4, 1 count as three
    // changes.
    uint32_t lastShader = UINT32_MAX;
    const Material *lastMaterial = nullptr;
    Color lastTint;
    for (const auto *list : {&mOpaque, &mTransparent})
        for (const DrawItem &d : *list) {
            if (d.shader != lastShader) ++stats.shaderChanges;
            // A different tint counts as a material change even with the same material, as with
            // two blob shadows of unequal opacity.
            if (d.material != lastMaterial || !(d.tint == lastTint)) ++stats.materialChanges;
            lastShader = d.shader;
            lastMaterial = d.material;
            lastTint = d.tint;
            stats.triangles += d.indexCount / 3;
        }
    // The sky adds one call only when the clear settings ask for it and the environment has one.
    // UI calls are counted separately below.
    stats.drawCalls = uint32_t(mOpaque.size() + mTransparent.size()) + (mClear.sky && mEnvironment.sky ? 1 : 0);
    for (const UiDrawCommand &c : mUi.Commands())
        if (c.indexCount > 0) {
            ++stats.uiDrawCalls;
            stats.uiTriangles += c.indexCount / 3;
        }
    if (mUi.ScissorDepth() != 0) Log::Warning("Render: {} UI scissor(s) left pushed at the end of the frame", mUi.ScissorDepth());

    // The packet's spans and pointers refer to this device's own members, so a backend must not
    // keep them past OnExecuteFrame; the next frame refills the same lists.
    FramePacket f;
    f.frameIndex = mFrameIndex;
    f.width = mWidth;
    f.height = mHeight;
    f.camera = mCamera;
    f.clear = mClear;
    f.view = view;
    f.projection = mCamera.ProjectionMatrix(float(mWidth) / float(mHeight));
    f.environment = &mEnvironment;
    f.globals = mGlobals;
    f.globalsVersion = mGlobalsVersion;
    f.opaque = mOpaque;
    f.transparent = mTransparent;
    f.ui = &mUi;
    f.skyShader = mSkyShader.Slot();
    f.uiShader = mUiShader.Slot();
    f.whiteTexture = mWhite.Slot();
    OnExecuteFrame(f);

    // Published only after the backend has run, so during OnExecuteFrame LastFrameStats still
    // describes the previous frame.
    mStats = stats;
    // Drops the material pointers, which callers need to keep valid only up to this point.
    mPending.clear();
    mInFrame = false;
    // Raised last, so the first packet carries index 0 and FrameCount gives the number of frames
    // finished.
    ++mFrameIndex;
}

bool RenderDevice::SaveScreenshot(const std::string &inPath, std::string *outError) {
    // A band at a time: a whole copy of the window would be the largest allocation of a ride.
    bool read = true;
    const bool ok = SavePngRows(
        inPath, FramebufferWidth(), FramebufferHeight(),
        [&](int inFirst, int inCount, uint8_t *outRows) { return read = ReadPixelRows(inFirst, inCount, outRows); },
        outError);
    if (!read && outError) *outError = "this renderer has no pixels to read";
    return ok;
}

} // namespace eng
