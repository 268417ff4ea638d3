// Procedural low-poly meshes: primitives, the ground track and models made
// of named parts. (The game's own props and characters are built on these in
// game/art/.)
//
// Everything is flat-shaded: each face gets its own vertices with the face
// normal (a flat quad or cap shares them among its triangles), and a small seeded brightness jitter per face gives surfaces the
// faceted look of hand-made low-poly art. Output is plain MeshData
// (deterministic for a given seed) to upload with RenderDevice::CreateMesh.
//
// Frames: y is up. Objects face local +z, the scene convention, so a rotation
// of (0, 90, 0) makes them face +x along the ride; their origin is on the
// ground under their centre. The ground track is built in ride space
// directly: it runs along +x with the ride plane at z = 0 and the camera on
// the -z side.
//
// Usage: either the builder (set a transform, add primitives, Take()) or the
// ground track at the bottom. The builder never fails; degenerate
// input (zero sizes, fewer than two profile points) gives an empty mesh.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class MeshBuilder {
public:
    explicit MeshBuilder(uint32_t inSeed = 1);

    /// Transform applied to everything added from now on (mirrors are handled).
    void SetTransform(const Mat4 &inTransform);
    void ResetTransform() { SetTransform(Mat4::Identity()); }
    const Mat4 &Transform() const { return mTransform; }
    /// Per-face brightness variation, 0 for none; 0.04 by default.
    void SetShadeJitter(float inAmount) { mJitter = inAmount; }

    // ---- faces. Quad corners in order around the face; the face is turned
    // to look along inOutward when that is given (non-zero), otherwise its
    // winding decides (Cross(b - a, c - a) is the front).
    void Triangle(const Vec3 &a, const Vec3 &b, const Vec3 &c, const Color &inColor, const Vec3 &inOutward = {});
    void Quad(const Vec3 &a, const Vec3 &b, const Vec3 &c, const Vec3 &d, const Color &inColor,
              const Vec3 &inOutward = {});
    /// Convex polygon as a fan.
    void Polygon(std::span<const Vec3> inPoints, const Color &inColor, const Vec3 &inOutward = {});

    // ---- solids
    void Box(const Vec3 &inCenter, const Vec3 &inSize, const Color &inColor);
    /// Box with chamfered edges (inBevel is clamped to a third of the smallest side).
    void BevelBox(const Vec3 &inCenter, const Vec3 &inSize, float inBevel, const Color &inColor);
    /// Prism along +y from inBase; inRadiusTop 0 makes a cone.
    void Frustum(const Vec3 &inBase, float inRadiusBottom, float inRadiusTop, float inHeight, int inSides,
                 const Color &inColor, bool inCapBottom = true, bool inCapTop = true);
    void Cylinder(const Vec3 &inBase, float inRadius, float inHeight, int inSides, const Color &inColor) {
        Frustum(inBase, inRadius, inRadius, inHeight, inSides, inColor);
    }
    void Cone(const Vec3 &inBase, float inRadius, float inHeight, int inSides, const Color &inColor) {
        Frustum(inBase, inRadius, 0, inHeight, inSides, inColor, true, false);
    }
    /// A capped tube between two points (limbs, frame tubes), tapering from inRadiusA to inRadiusB.
    void Tube(const Vec3 &inA, const Vec3 &inB, float inRadiusA, float inRadiusB, int inSides, const Color &inColor,
              bool inCaps = true);
    void Tube(const Vec3 &inA, const Vec3 &inB, float inRadius, int inSides, const Color &inColor) {
        Tube(inA, inB, inRadius, inRadius, inSides, inColor);
    }
    /// Icosphere; inSubdivisions 0 (20 faces) .. 3.
    void Sphere(const Vec3 &inCenter, float inRadius, int inSubdivisions, const Color &inColor);
    /// Sphere scaled per axis, with each vertex pushed in or out by up to inRoughness (rocks, foliage).
    void Blob(const Vec3 &inCenter, const Vec3 &inRadii, int inSubdivisions, float inRoughness, const Color &inColor);
    void Capsule(const Vec3 &inA, const Vec3 &inB, float inRadius, int inSides, const Color &inColor);
    /// Appends a finished mesh through the current transform.
    void Append(const MeshData &inMesh);

    /// Room for inTriangles more triangles on inVertices more vertices: a builder that knows its size
    /// up front (the track) keeps no spare capacity and makes no copies while it grows.
    void Reserve(size_t inTriangles, size_t inVertices);

    const MeshData &Data() const { return mMesh; }
    /// Hands over the mesh and starts a new one (transform is kept).
    MeshData Take();

    /// Deterministic value in [0, 1) for the builder's seed and inKey.
    float Random(uint32_t inKey) const;

private:
    void EmitTriangle(Vec3 a, Vec3 b, Vec3 c, Color32 inColor, const Vec3 &inOutward);
    /// A convex face as a fan from its first point, on shared vertices when it is flat.
    void EmitFan(std::span<const Vec3> inPoints, Color32 inColor, const Vec3 &inOutward);
    Color32 Shade(const Color &inColor);

    MeshData mMesh;
    Mat4 mTransform;
    Mat4 mNormalTransform;
    bool mMirrored = false;
    uint32_t mSeed;
    uint32_t mFaceCounter = 0;
    float mJitter = 0.04f;
};

// ---- ground

struct TrackDesc {
    /// The top surface seen from the side: points with increasing x.
    std::vector<Vec2> profile;
    float zNear = -2.5f; ///< the face toward the camera
    float zFar = 2.5f;
    float floorY = -8.0f; ///< how far the sides reach down
    Color surface = Color::Hex(0x5f6369);   ///< the riding surface (asphalt; grass works too)
    Color edge = Color::Hex(0x6fae3c);      ///< lip strip along both top edges and down the front
    float edgeWidth = 0.45f;                ///< width of the lip on the top surface
    float edgeDrop = 0.35f;                 ///< height of the lip on the front face
    Color side = Color::Hex(0x9a6b43);      ///< dirt just below the lip
    Color sideDeep = Color::Hex(0x5d4130);  ///< rock toward the floor
    Color underside = Color::Hex(0x2e241d);
    /// Rows of rocky facets down the front face, and how far they wander in z.
    int sideRows = 4;
    float roughness = 0.18f;
    /// Longest top segment before it is split (keeps facets small on long flats).
    float maxSegment = 2.0f;
    uint32_t seed = 7;
};

MeshData BuildTrack(const TrackDesc &inDesc);

// ---- models

/// A model made of named parts. Each part's mesh is in the part's own frame,
/// whose origin is its pivot (the joint it turns about); `pivot` places that
/// origin in the model's space at rest, so drawing every part at
/// model × Translation(pivot) × (its animation) shows the assembled model.
/// `parent` names the part it moves with ("" for the root).
struct ModelPart {
    std::string name;
    std::string parent;
    Vec3 pivot;
    MeshData mesh;
};

struct Model {
    std::vector<ModelPart> parts;
    const ModelPart *Find(std::string_view inName) const;
    /// Every part at rest in one mesh.
    MeshData Merged() const;
};

} // namespace eng
