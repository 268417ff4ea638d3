// The form a mesh takes on its way to the GPU: what the driver keeps of it, for as long as it is
// drawn. On a software rasterizer (llvmpipe) every vertex and index buffer lives in ordinary process
// memory, so its size is the game's memory.
//
// A vertex packs to 20 bytes instead of the 36 of `Vertex`: the position as three floats, the normal
// as signed 10-10-10-2 (GL_INT_2_10_10_10_REV, normalized: a lit face's direction to within a
// thousandth, which light per vertex cannot show), the colour as it is (four normalized bytes). The
// texture coordinates follow as two floats only when some vertex has any: the game's meshes are all
// untextured, and a shader reading aUv on a mesh without them reads (0, 0), the attribute's default.
// Indices are 16-bit when every vertex can be addressed so, 32-bit otherwise.
//
// Desktop GL 3.3 and OpenGL ES 3.0 both take these types. Internal to the renderer's backends.
#pragma once

#include "engine/render/MeshData.h"

#include <cstdint>
#include <vector>

namespace eng::detail {

inline constexpr uint32_t kPackedPositionOffset = 0;
inline constexpr uint32_t kPackedNormalOffset = 12;
inline constexpr uint32_t kPackedColorOffset = 16;
inline constexpr uint32_t kPackedUvOffset = 20;
inline constexpr uint32_t kPackedStride = 20;
inline constexpr uint32_t kPackedStrideWithUv = 28;

/// A unit vector as 10-10-10-2 signed normalized (x in the low bits, w zero).
uint32_t PackNormal(const Vec3 &inNormal);
/// What the GPU reads back: each component c / 511, at least -1.
Vec3 UnpackNormal(uint32_t inPacked);

struct PackedMesh {
    std::vector<uint8_t> vertices;  ///< vertexCount × stride bytes
    std::vector<uint8_t> indices;   ///< indexCount × 2 or 4 bytes
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t stride = kPackedStride;
    bool hasUv = false;
    bool shortIndices = false;
};

/// The mesh in its upload form (inData must be valid: MeshData::Validate).
PackedMesh PackMesh(const MeshData &inData);

} // namespace eng::detail
