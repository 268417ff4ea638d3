#include "engine/render/MeshData.h"

#include <fmt/format.h>

namespace eng {

Bounds MeshData::ComputeBounds() const {
    if (vertices.empty()) return {};
    Bounds b{vertices[0].position, vertices[0].position};
    for (const Vertex &v : vertices) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
    }
    return b;
}

void MeshData::Append(const MeshData &inOther) {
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
    for (Vertex &v : vertices) v.position += inOffset;
}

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

} // namespace eng
