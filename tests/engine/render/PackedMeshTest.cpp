// The upload form of a mesh: what the GPU reads back must be the mesh that was given, to within the
// packing's rounding, and the index size must address every vertex.
#include "engine/render/detail/PackedMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace eng::detail {
namespace {

// Packs meshes and normals into their upload form and reads the bytes back as the GPU would, by
// stride and offset. Positions, colours and texture coordinates must return exactly; only normals
// may differ, by the rounding of their packing. Fan supplies meshes whose vertices vary and whose
// last vertex is indexed, which the test of the index size depends on.
TEST(PackedMesh, NormalsComeBackWithinTheirRounding) {
    const Vec3 normals[] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},   {0, -1, 0},  {0, 0, 1},
                            {0, 0, -1}, {0.6f, -0.8f, 0}, Vec3(1, 1, 1).Normalized(), Vec3(-0.3f, 0.2f, -0.93f).Normalized(),
                            Vec3(0.001f, -0.999f, 0.04f).Normalized()};
    for (const Vec3 &n : normals) {
        SCOPED_TRACE(testing::Message() << n.x << " " << n.y << " " << n.z);
        const Vec3 back = UnpackNormal(PackNormal(n));
        // A component is stored in steps of 1/511, so rounding moves it by at most half a step,
        // about 0.00098; the small extra allows for float arithmetic.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], n[k], 0.5f / 511.0f + 1e-6f);
        // The light a face gets follows its direction: off by a tenth of a degree at most.
        EXPECT_GT(Dot(back.Normalized(), n), std::cos(0.2f * kDegToRad));
    }
    EXPECT_EQ(UnpackNormal(PackNormal({1, -1, 0})), Vec3(1, -1, 0)) << "the ends are exact";
    // The three components take ten bits each, which leaves the top two bits for w.
    EXPECT_EQ(PackNormal({0, 0, 0}) >> 30, 0u) << "w stays clear";
}

// Makes a fan of triangles around vertex 0; it needs at least three vertices to have any triangle.
// Without inUv the coordinates keep their default, which PackMesh must recognise as having none.
// The colour bytes wrap at 256, which is harmless because they are compared with the same mesh.
MeshData Fan(size_t inVertices, bool inUv) {
    MeshData m;
    for (size_t i = 0; i < inVertices; ++i) {
        const float a = float(i) * 0.01f;
        m.vertices.push_back({{std::cos(a) * 100.0f, std::sin(a) * 3.0f, float(i) * 0.5f},
                              Vec3(std::cos(a), 0.5f, std::sin(a)).Normalized(),
                              Color32(uint8_t(i), uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3)),
                              inUv ? Vec2{float(i) / 10.0f, 1.0f - float(i) * 0.25f} : Vec2{}});
    }
    for (uint32_t i = 1; i + 1 < inVertices; ++i) m.indices.insert(m.indices.end(), {0, i, i + 1});
    // The last vertex is used, so the largest index is inVertices - 1.
    return m;
}

TEST(PackedMesh, EveryVertexComesBackAsItWasGiven) {
    for (bool uv : {false, true}) {
        SCOPED_TRACE(uv ? "textured" : "untextured");
        const MeshData m = Fan(300, uv);
        const PackedMesh p = PackMesh(m);
        ASSERT_EQ(p.vertexCount, 300u);
        EXPECT_EQ(p.hasUv, uv) << "texture coordinates only where a mesh has any";
        // Position takes 12 bytes, normal 4 and colour 4, which makes 20; texture coordinates add
        // 8.
        EXPECT_EQ(p.stride, uv ? 28u : 20u);
        ASSERT_EQ(p.vertices.size(), size_t(p.stride) * 300);
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            const uint8_t *at = p.vertices.data() + i * p.stride;
            Vec3 position;
            uint32_t normal;
            Color32 color;
            std::memcpy(&position, at + kPackedPositionOffset, 12);
            std::memcpy(&normal, at + kPackedNormalOffset, 4);
            std::memcpy(&color, at + kPackedColorOffset, 4);
            EXPECT_EQ(position, m.vertices[i].position);
            EXPECT_EQ(color, m.vertices[i].color);
            const Vec3 n = UnpackNormal(normal);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(n[k], m.vertices[i].normal[k], 0.5f / 511.0f + 1e-6f);
            if (uv) {
                Vec2 t;
                std::memcpy(&t, at + kPackedUvOffset, 8);
                EXPECT_EQ(t.x, m.vertices[i].uv.x);
                EXPECT_EQ(t.y, m.vertices[i].uv.y);
            }
        }
    }
}

TEST(PackedMesh, IndicesAreShortWhileEveryVertexFitsAndSayTheSame) {
    // With 65536 vertices the largest index is 65535, the last that fits 16 bits; one vertex more
    // needs index 65536 and so 4 bytes.
    for (size_t vertices : {size_t(3), size_t(65536), size_t(65537)}) {
        SCOPED_TRACE(vertices);
        const MeshData m = Fan(vertices, false);
        const PackedMesh p = PackMesh(m);
        EXPECT_EQ(p.shortIndices, vertices <= 65536);
        ASSERT_EQ(p.indexCount, m.indices.size());
        ASSERT_EQ(p.indices.size(), m.indices.size() * (p.shortIndices ? 2 : 4));
        // Mismatches are counted and checked once, as the largest mesh has 196605 indices and a
        // check for each could flood the output.
        size_t wrong = 0;
        for (size_t i = 0; i < m.indices.size(); ++i) {
            uint32_t got;
            if (p.shortIndices) {
                uint16_t s;
                std::memcpy(&s, p.indices.data() + i * 2, 2);
                got = s;
            } else {
                std::memcpy(&got, p.indices.data() + i * 4, 4);
            }
            wrong += got != m.indices[i];
        }
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(m.indices.back(), uint32_t(vertices - 1));
    }
}

} // namespace
} // namespace eng::detail
