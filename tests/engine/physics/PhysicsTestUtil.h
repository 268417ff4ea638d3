// Helpers shared by the physics tests.
#pragma once

#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>

namespace eng::physics_test {

// Fifty steps make one simulated second, so a test that calls StepN(world, 50) can read the change
// in velocity directly as an acceleration.
inline constexpr float kDt = 0.02f;

inline void StepN(PhysicsWorld &ioWorld, int inSteps, float inDt = kDt) {
    for (int i = 0; i < inSteps; ++i) ioWorld.Step(inDt);
}

inline bool IsFinite(const Vec3 &inV) { return std::isfinite(inV.x) && std::isfinite(inV.y) && std::isfinite(inV.z); }

// The tolerance applies to each axis on its own, so the two points may lie up to about 1.7 times
// inEps apart.
inline void ExpectVecNear(const Vec3 &inA, const Vec3 &inB, float inEps) {
    EXPECT_NEAR(inA.x, inB.x, inEps);
    EXPECT_NEAR(inA.y, inB.y, inEps);
    EXPECT_NEAR(inA.z, inB.z, inEps);
}

// The body comes first because the collider needs its id. Only the body id is returned, and
// inUserData tags body and collider alike, so a hit on either can be traced back.
inline BodyId AddBox(PhysicsWorld &ioWorld, const Vec3 &inPos, const Vec3 &inSize, float inMass = 1.0f,
                     BodyMotion inMotion = BodyMotion::Dynamic, uint64_t inUserData = 0) {
    BodyDesc bd;
    bd.motion = inMotion;
    bd.mass = inMass;
    bd.position = inPos;
    bd.userData = inUserData;
    BodyId b = ioWorld.CreateBody(bd);
    ColliderDesc cd;
    cd.body = b;
    cd.size = inSize;
    cd.userData = inUserData;
    ioWorld.CreateCollider(cd);
    return b;
}

inline BodyId AddSphere(PhysicsWorld &ioWorld, const Vec3 &inPos, float inRadius, float inMass = 1.0f, uint64_t inUserData = 0) {
    BodyDesc bd;
    bd.mass = inMass;
    bd.position = inPos;
    bd.userData = inUserData;
    BodyId b = ioWorld.CreateBody(bd);
    ColliderDesc cd;
    cd.body = b;
    cd.shape = ColliderShape::Sphere;
    cd.radius = inRadius;
    cd.userData = inUserData;
    ioWorld.CreateCollider(cd);
    return b;
}

// No body is set here, so inPos goes to the collider itself.
inline ColliderId AddStaticBox(PhysicsWorld &ioWorld, const Vec3 &inPos, const Vec3 &inSize, bool inTrigger = false,
                               uint64_t inUserData = 0) {
    ColliderDesc cd;
    cd.position = inPos;
    cd.size = inSize;
    cd.isTrigger = inTrigger;
    cd.userData = inUserData;
    return ioWorld.CreateCollider(cd);
}

/// FNV-1a over the bit patterns of every body's pose and velocities, in slot order.
inline uint64_t HashBodies(const PhysicsWorld &inWorld, std::span<const BodyId> inBodies) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](float inF) {
        uint32_t bits;
        // Hashing raw bits makes the comparison exact: a difference in the last bit changes the
        // input, and 0.0 and -0.0 count as different.
        std::memcpy(&bits, &inF, 4);
        // Shifting takes the low byte first whatever the machine's byte order.
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    auto mixVec = [&](const Vec3 &inV) { mix(inV.x), mix(inV.y), mix(inV.z); };
    // Each step depends on the hash so far, so runs being compared must pass their bodies in the
    // same order.
    for (BodyId b : inBodies) {
        mixVec(inWorld.GetPosition(b));
        Quat q = inWorld.GetRotation(b);
        mix(q.x), mix(q.y), mix(q.z), mix(q.w);
        mixVec(inWorld.GetVelocity(b));
        mixVec(inWorld.GetAngularVelocity(b));
    }
    return h;
}

} // namespace eng::physics_test
