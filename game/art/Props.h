// The game's props: the kicker ramp, cones, barrels, crates, trees, rocks, fences, checkpoint flags
// and arches and the finish gate, built from the engine's mesh builder. Every prop faces +z with its
// origin on the ground; the ramp and the fence run along +x in ride space. Deterministic for a given
// seed. Scene data names them ("pine:6:11"; MeshFamilies.cpp).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

#include <cstdint>

namespace art {

struct RampDesc {
    float length = 3.0f; ///< along +x, rising toward +x
    float height = 1.2f;
    float width = 3.2f;  ///< across z, centred on z = 0
    eng::Color plank = eng::Color::Hex(0xc8955a);
    eng::Color plankAlt = eng::Color::Hex(0xb07d47);
    eng::Color frame = eng::Color::Hex(0x6b4a2e);
    int planks = 9;
};

/// A wooden kicker: planked slope on a braced frame, lowest edge at the origin.
eng::MeshData BuildRamp(const RampDesc &inDesc);

eng::MeshData BuildTrafficCone(float inHeight = 0.7f);
eng::MeshData BuildBarrel(const eng::Color &inColor = eng::Color::Hex(0x2d6bc4), float inHeight = 0.9f);
eng::MeshData BuildCrate(float inSize = 1.0f, uint32_t inSeed = 3);
eng::MeshData BuildPineTree(float inHeight = 6.0f, uint32_t inSeed = 11);
eng::MeshData BuildRoundTree(float inHeight = 5.0f, uint32_t inSeed = 12);
eng::MeshData BuildRock(float inSize = 1.2f, uint32_t inSeed = 13);
/// Posts and rails along +x from the origin.
eng::MeshData BuildFence(float inLength = 8.0f, const eng::Color &inColor = eng::Color::Hex(0xe9e2d0), uint32_t inSeed = 14);
/// A pole with a waving flag.
eng::MeshData BuildCheckpointFlag(const eng::Color &inColor = eng::Color::Hex(0xf2c12e), float inHeight = 2.6f);
/// Two striped posts and a beam spanning local x, banner facing ±z.
eng::MeshData BuildCheckpointArch(float inWidth = 4.5f, const eng::Color &inColor = eng::Color::Hex(0xf2c12e));
/// Posts with a chequered banner spanning local x.
eng::MeshData BuildFinishGate(float inWidth = 5.0f, float inHeight = 4.2f);

/// A deck of boards laid along x (length), `inWidth` across z, centred on the origin with its top
/// at y = inThickness / 2: a seesaw plank or a bridge plank. `inRopes` adds a rope along each edge
/// (bridge planks, end to end they make the hand ropes).
eng::MeshData BuildPlank(float inLength = 4.0f, float inThickness = 0.2f, float inWidth = 3.0f, uint32_t inSeed = 41,
                         bool inRopes = false);
/// A seesaw's trestle: legs on both sides of the track meeting at an axle `inHeight` above the origin.
eng::MeshData BuildSeesawStand(float inHeight = 1.4f, float inWidth = 3.4f);
/// A low beam across the track on two posts outside it: a timber board `inHeight` high whose lower
/// edge is `inClearance` above the origin, `inWidth` between the posts, 0.5 m along x.
eng::MeshData BuildLowBeam(float inClearance = 2.3f, float inHeight = 0.6f, float inWidth = 6.0f,
                           const eng::Color &inColor = eng::Color::Hex(0x8a6238));
/// A wooden pile standing on the origin: pier and bridge posts.
eng::MeshData BuildPost(float inHeight = 3.0f, float inRadius = 0.16f, uint32_t inSeed = 43);
/// A sheet of water, `inSizeX` by `inSizeZ` centred on the origin at y = 0, in cells small enough for
/// the curved-world bend to follow it, with slow low-poly swells and a lighter glint here and there.
eng::MeshData BuildWater(float inSizeX = 200.0f, float inSizeZ = 200.0f, const eng::Color &inColor = eng::Color::Hex(0x2f7fb8),
                         uint32_t inSeed = 44);

} // namespace art
