/*
 * Turns MeshData into the interleaved vertex bytes and index bytes meant for the GPU. PackMesh
 * first settles the stride, then writes the vertices in one pass with each normal going through
 * PackNormal, and last narrows the indices if it can. UnpackNormal reverses the normal packing to
 * within rounding.
 */
#include "engine/render/detail/PackedMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng::detail {

namespace {

// Non-finite input becomes 0, as lround gives no usable value for it. -0.5 scales to -255.5,
// rounds away from zero to -256 and is stored as 0x300.
uint32_t PackComponent(float inValue) {
    const float c = std::isfinite(inValue) ? std::clamp(inValue, -1.0f, 1.0f) : 0.0f;
    const int32_t q = int32_t(std::lround(c * 511.0f));
    return uint32_t(q) & 0x3ffu;
}

float UnpackComponent(uint32_t inBits) {
    int32_t q = int32_t(inBits & 0x3ffu);
    // Bit 9 is the sign: 0x300 is 768, less 1024 gives -256.
    if (q & 0x200) q -= 0x400;
    // Only -512 falls below -1 and needs the clamp.
    return std::max(float(q) / 511.0f, -1.0f);
}

} // namespace

uint32_t PackNormal(const Vec3 &inNormal) {
    return PackComponent(inNormal.x) | (PackComponent(inNormal.y) << 10) | (PackComponent(inNormal.z) << 20);
}

Vec3 UnpackNormal(uint32_t inPacked) {
    return {UnpackComponent(inPacked), UnpackComponent(inPacked >> 10), UnpackComponent(inPacked >> 20)};
}

PackedMesh PackMesh(const MeshData &inData) {
    PackedMesh out;
    out.vertexCount = uint32_t(inData.vertices.size());
    out.indexCount = uint32_t(inData.indices.size());
    out.hasUv = std::any_of(inData.vertices.begin(), inData.vertices.end(),
                            [](const Vertex &v) { return v.uv.x != 0.0f || v.uv.y != 0.0f; });
    out.stride = out.hasUv ? kPackedStrideWithUv : kPackedStride;
    out.vertices.resize(size_t(out.vertexCount) * out.stride);
    uint8_t *p = out.vertices.data();
    for (const Vertex &v : inData.vertices) {
        const uint32_t n = PackNormal(v.normal);
        std::memcpy(p + kPackedPositionOffset, &v.position, 12);
        std::memcpy(p + kPackedNormalOffset, &n, 4);
        std::memcpy(p + kPackedColorOffset, &v.color, 4);
        if (out.hasUv) std::memcpy(p + kPackedUvOffset, &v.uv, 8);
        p += out.stride;
    }
    // 16-bit indices address vertices 0..65535.
    out.shortIndices = out.vertexCount <= 65536;
    if (out.shortIndices) {
        out.indices.resize(size_t(out.indexCount) * 2);
        uint16_t *q = reinterpret_cast<uint16_t *>(out.indices.data());
        // The cast loses nothing as long as each index is below vertexCount.
        for (uint32_t i : inData.indices) *q++ = uint16_t(i);
    } else {
        out.indices.resize(size_t(out.indexCount) * 4);
        std::memcpy(out.indices.data(), inData.indices.data(), out.indices.size());
    }
    return out;
}

} // namespace eng::detail
