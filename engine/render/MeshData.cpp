/*
 * Measures, joins, moves, checks and splits meshes held as a vertex list plus triangle indices.
 * Every operation that combines or divides meshes has to renumber indices, because an index counts
 * from the start of its own mesh's vertices. Joining shifts them by the number of vertices already
 * present. Splitting sorts triangles along the longest axis, deals them out to pieces and rebuilds
 * the numbering of each piece.
 */
#include "engine/render/MeshData.h"

#include <fmt/format.h>

#include <algorithm>

namespace eng {

// Counts every vertex, including any that no triangle uses. An empty mesh gives a default Bounds.
Bounds MeshData::ComputeBounds() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex avoids made-up extremes and is right for a single point too.
    Bounds b{vertices[0].position, vertices[0].position};
    for (const Vertex &v : vertices) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
    }
    return b;
}

void MeshData::Append(const MeshData &inOther) {
    // Must be read before the vertices are added. With 4 vertices present, index 2 of the other
    // mesh becomes 6.
    uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), inOther.vertices.begin(), inOther.vertices.end());
    indices.reserve(indices.size() + inOther.indices.size());
    for (uint32_t i : inOther.indices) indices.push_back(base + i);
}

void MeshData::Append(const MeshData &inOther, const Mat4 &inTransform) {
    // Normals transform by the inverse transpose so squashed parts keep correct shading.
    Mat4 normalMatrix = inTransform.Inverse();
    uint32_t base = uint32_t(vertices.size());
    vertices.reserve(vertices.size() + inOther.vertices.size());
    // Works on a copy of each vertex, so inOther is left as it was. Normalising afterwards undoes
    // the length change that scaling causes.
    for (Vertex v : inOther.vertices) {
        v.position = inTransform.TransformPoint(v.position);
        const Vec3 n = v.normal;
        // (M^-1)^T * n, written out on the column-major array.
        v.normal = Vec3{normalMatrix.m[0][0] * n.x + normalMatrix.m[0][1] * n.y + normalMatrix.m[0][2] * n.z,
                        normalMatrix.m[1][0] * n.x + normalMatrix.m[1][1] * n.y + normalMatrix.m[1][2] * n.z,
                        normalMatrix.m[2][0] * n.x + normalMatrix.m[2][1] * n.y + normalMatrix.m[2][2] * n.z}
                       .Normalized();
        vertices.push_back(v);
    }
    indices.reserve(indices.size() + inOther.indices.size());
    for (uint32_t i : inOther.indices) indices.push_back(base + i);
}

void MeshData::Translate(const Vec3 &inOffset) {
    // Normals are directions, so moving the mesh leaves them as they are.
    for (Vertex &v : vertices) v.position += inOffset;
}

// Stops at the first problem. outError may be null, and it is written only on failure, so a caller
// should go by the return value.
bool MeshData::Validate(std::string *outError) const {
    if (indices.size() % 3 != 0) {
        if (outError) *outError = fmt::format("index count {} is not a multiple of 3", indices.size());
        return false;
    }
    const size_t n = vertices.size();
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n) {
            if (outError) *outError = fmt::format("index {} at {} is out of range ({} vertices)", indices[i], i, n);
            return false;
        }
    return true;
}

std::vector<MeshData> SplitIntoPieces(MeshData &&inMesh, size_t inMaxTriangles) {
    std::vector<MeshData> out;
    const size_t triangles = inMesh.TriangleCount();
    // A limit of 0 counts as 1, which keeps the division below valid.
    const size_t most = std::max<size_t>(1, inMaxTriangles);
    // A mesh within the limit is moved through whole, with its vertices and order untouched.
    if (triangles <= most) {
        out.push_back(std::move(inMesh));
        return out;
    }
    // Rounds up: 2500 triangles with a limit of 1000 make 3 pieces.
    const size_t pieces = (triangles + most - 1) / most;
    const Bounds b = inMesh.ComputeBounds();
    const Vec3 size = b.max - b.min;
    // Cutting across the longest side keeps the pieces compact. On a tie x goes before y, and y
    // before z.
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    const float lo = b.min[axis], span = size[axis];
    // Triangles by where their centre lies along the axis, in fine bins; the bins are then dealt out
    // to the pieces in order, each piece taking its share of the triangles.
    const size_t bins = pieces * 64;
    auto binOf = [&](size_t t) {
        const uint32_t *i = &inMesh.indices[t * 3];
        const float c = (inMesh.vertices[i[0]].position[axis] + inMesh.vertices[i[1]].position[axis] +
                         inMesh.vertices[i[2]].position[axis]) / 3.0f;
        // With no extent at all, every triangle falls in bin 0 instead of dividing by zero.
        const float f = span > 0 ? (c - lo) / span : 0.0f;
        // A centre at the far end gives f = 1 and would land one past the last bin; rounding could
        // also put f just below 0. Both are pulled back into range.
        return std::min(bins - 1, size_t(std::max(0.0f, f) * float(bins)));
    };
    std::vector<uint32_t> binCount(bins, 0);
    std::vector<uint32_t> triangleBin(triangles);
    for (size_t t = 0; t < triangles; ++t) ++binCount[triangleBin[t] = uint32_t(binOf(t))];
    std::vector<uint32_t> binPiece(bins);
    std::vector<size_t> pieceTriangles(pieces, 0);
    size_t before = 0;
    for (size_t k = 0; k < bins; ++k) {
        // The piece follows from the triangles in earlier bins: with 2500 triangles and 3 pieces,
        // 900 before gives 2700 / 2500 = 1. Empty bins at the end see all of them before and would
        // yield 3, hence the min. A bin is not divided, so a piece can exceed the limit.
        binPiece[k] = uint32_t(std::min(pieces - 1, before * pieces / triangles));
        pieceTriangles[binPiece[k]] += binCount[k];
        before += binCount[k];
    }
    out.resize(pieces);
    for (size_t p = 0; p < pieces; ++p) {
        out[p].indices.reserve(pieceTriangles[p] * 3);
        // Estimates vertices from the whole mesh's ratio of vertices to indices, with a few spare.
        // A wrong guess costs only a reallocation.
        out[p].vertices.reserve(pieceTriangles[p] * 3 * inMesh.vertices.size() / inMesh.indices.size() + 4);
    }
    // A vertex goes to the piece of the triangle that uses it; one used by two pieces is in both.
    std::vector<uint32_t> vertexPiece(inMesh.vertices.size(), UINT32_MAX), vertexAt(inMesh.vertices.size(), 0);
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t p = binPiece[triangleBin[t]];
        MeshData &piece = out[p];
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = inMesh.indices[t * 3 + k];
            // Just the last piece to take a vertex is remembered. If pieces 0, 1 and 0 use it in
            // turn, piece 0 gets a second copy: a little larger, but drawn the same. The starting
            // value matches no piece, so the first use copies it.
            if (vertexPiece[v] != p) {
                vertexPiece[v] = p;
                vertexAt[v] = uint32_t(piece.vertices.size());
                piece.vertices.push_back(inMesh.vertices[v]);
            }
            piece.indices.push_back(vertexAt[v]);
        }
    }
    inMesh = {};
    // A crowded bin can carry the count past a whole share, leaving a piece without triangles.
    // Those are removed, so fewer pieces than planned may come back, still in order along the
    // axis.
    out.erase(std::remove_if(out.begin(), out.end(), [](const MeshData &m) { return m.IsEmpty(); }), out.end());
    return out;
}

} // namespace eng
