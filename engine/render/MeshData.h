// CPU-side triangle mesh: what MeshBuilder produces and RenderDevice uploads.
//
// Triangles are indexed (32-bit indices). Front faces wind so that
// Cross(b - a, c - a) points out of the surface, which in the engine's
// left-handed frame (see Math.h) reads clockwise when seen from outside. A mesh is plain data: copy it, merge it, transform it freely.
// Validate() rejects the faults that would make a GPU read out of bounds.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Vertex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    bool IsEmpty() const { return indices.empty(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// Axis-aligned bounds of the vertices (zero box when empty).
    Bounds ComputeBounds() const;
    /// Appends another mesh, optionally transformed (normals follow the matrix).
    void Append(const MeshData &inOther);
    void Append(const MeshData &inOther, const Mat4 &inTransform);
    /// Moves every vertex by inOffset.
    void Translate(const Vec3 &inOffset);
    /// True when every index addresses a vertex and the index count is a multiple of 3.
    bool Validate(std::string *outError = nullptr) const;
};

/// The mesh cut into pieces of about inMaxTriangles triangles each, in slabs along the longest side of
/// its bounds: the pieces of a long mesh (a level's track) each cover a stretch of it, so a view that
/// shows a stretch draws only its pieces, and each piece is small enough for 16-bit indices when
/// inMaxTriangles is at most 21845. Every triangle lands in one piece, corners and winding as they
/// were, in their order; a piece holds only the vertices its triangles use. A mesh of at most
/// inMaxTriangles triangles comes back whole. inMesh must be valid (Validate).
std::vector<MeshData> SplitIntoPieces(MeshData &&inMesh, size_t inMaxTriangles);

} // namespace eng
