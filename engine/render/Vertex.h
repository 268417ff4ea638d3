// The one vertex layout every lit and unlit mesh uses.
//
// Flat shading comes from the meshes themselves: MeshBuilder gives each face
// its own vertices with the face normal, so no shader work is needed for the
// faceted look. Colours are 8-bit per channel (the palette is baked into the
// vertices and multiplied by the material colour).
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace eng {

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color32() = default;
    constexpr Color32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA = 255) : r(inR), g(inG), b(inB), a(inA) {}
    constexpr bool operator==(const Color32 &) const = default;
    static Color32 From(const Color &inColor) {
        auto q = [](float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); };
        return {q(inColor.r), q(inColor.g), q(inColor.b), q(inColor.a)};
    }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

struct Vertex {
    Vec3 position;
    Vec3 normal{0, 1, 0};
    Color32 color;
    Vec2 uv;
};

static_assert(sizeof(Vertex) == 36, "vertex layout is uploaded as is");

} // namespace eng
