// MeshRenderer: draws a mesh at its object's pose (lit, flat-shaded, vertex colours times `color`).
//
// The mesh is either named in data (`mesh`: a MeshLibrary name such as "box:1:2:1" or one of a
// registered family; see MeshLibrary.h) or handed over by code (SetMesh, for tracks built at load).
// Drawing between physics steps follows the interpolated pose of the nearest Rigidbody above, so
// moving bodies look smooth at any frame rate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {

/// A mesh field in scene data: a MeshLibrary name, checked when the data is read and built when the
/// mesh is first drawn.
struct MeshRef {
    static constexpr const char *kAssetKind = "mesh";
    std::string path;
    bool Resolve(std::string *outError);
};

class MeshRenderer : public Behaviour {
    ENG_COMPONENT(MeshRenderer, Behaviour)
public:
    static void Reflect(TypeBuilder<MeshRenderer> &t);

    MeshRef mesh;
    Color color = Color::White();
    /// A soft dark disc under the object on the ground below it (bikes, riders, props).
    bool castShadow = false;
    float shadowRadius = 0.8f;
    /// Drawn without lighting (sky props, markers).
    bool unlit = false;

    void SetMesh(std::shared_ptr<const MeshData> inMesh);
    /// A mesh made by inMake when it is first drawn: a run that never draws (a headless ride, the
    /// level checker) never makes it. The renderer keeps no CPU copy of a made mesh once it is on the
    /// GPU (a level's track is the largest mesh of a ride): it is made again only if its GPU copy was
    /// dropped (not drawn for a while). meshData() makes it once and keeps it, for other callers.
    void SetMeshMaker(std::function<MeshData()> inMake);
    /// True while the mesh to draw comes from a maker (not replaced by `mesh` or SetMesh since).
    bool HasMeshMaker() const { return mMake && mResolvedPath == mesh.path; }
    /// Runs the maker (HasMeshMaker() must hold); nothing is kept.
    MeshData MakeMesh() const { return mMake(); }
    /// Tells one maker from another, also across renderers made at the same address.
    uint64_t makerStamp() const { return mMakerStamp; }
    /// True while the mesh to draw is the library's mesh named by `mesh` (not replaced by SetMesh or a
    /// maker): the renderer then keeps it by name, on the GPU only, and never asks for meshData().
    bool DrawsLibraryMesh() const { return !mesh.path.empty() && !(mResolvedPath == mesh.path && !mFromLibrary); }
    /// The mesh to draw (resolved from `mesh` on first use), or null. A library mesh got here is
    /// kept by this renderer, for its caller.
    const std::shared_ptr<const MeshData> &meshData() const;
    /// Grows whenever the mesh changes, so the renderer knows when to upload again.
    uint64_t meshVersion() const { return mVersion; }

    void OnEnable() override;
    void OnDisable() override;

private:
    mutable std::shared_ptr<const MeshData> mData;
    mutable std::function<MeshData()> mMake;
    mutable std::string mResolvedPath;
    mutable bool mFromLibrary = false;  ///< mData came from the library by `mesh`
    uint64_t mVersion = 1;
    uint64_t mMakerStamp = 0;
};

/// The directional light (the sun). The first enabled one lights the scene.
class Light : public Behaviour {
    ENG_COMPONENT(Light, Behaviour)
public:
    static void Reflect(TypeBuilder<Light> &t);
    Color color{1.0f, 0.95f, 0.85f};
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
};

/// Sky, fog and ambient light of a scene. The first enabled one is used; defaults otherwise.
class RenderSettings : public Behaviour {
    ENG_COMPONENT(RenderSettings, Behaviour)
public:
    static void Reflect(TypeBuilder<RenderSettings> &t);
    Color skyTop{0.25f, 0.50f, 0.85f};
    Color skyHorizon{0.78f, 0.86f, 0.92f};
    Color skyBottom{0.55f, 0.62f, 0.66f};
    Color ambientSky{0.52f, 0.60f, 0.72f};
    Color ambientGround{0.30f, 0.26f, 0.22f};
    bool fog = true;
    Color fogColor{0.78f, 0.86f, 0.92f};
    float fogStart = 40.0f;
    float fogEnd = 260.0f;
    float sunGlow = 0.6f;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace eng
