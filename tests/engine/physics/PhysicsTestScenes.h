// Small scenes shared by the physics tests and the physics benchmark: side-on tracks built from
// triangle meshes, a 200 kg two-wheeled test bike locked to the ride plane, and an 11-body ragdoll.
#pragma once

#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace eng::physics_test {

/// A track: a polyline in the x-y plane extruded along z into a strip of triangles.
inline ColliderId AddTrack(PhysicsWorld &ioWorld, std::span<const Vec2> inProfile, float inHalfWidth = 2.0f,
                           float inFriction = 1.0f, uint64_t inUserData = 0) {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    for (const Vec2 &p : inProfile) {
        vertices.push_back({p.x, p.y, -inHalfWidth});
        vertices.push_back({p.x, p.y, inHalfWidth});
    }
    for (uint32_t i = 0; i + 1 < inProfile.size(); ++i) {
        uint32_t a0 = 2 * i, a1 = 2 * i + 1, b0 = 2 * i + 2, b1 = 2 * i + 3;
        indices.insert(indices.end(), {a0, a1, b0, b0, a1, b1});
    }
    ColliderDesc d;
    d.shape = ColliderShape::TriangleMesh;
    d.vertices = vertices;
    d.indices = indices;
    d.friction = inFriction;
    d.userData = inUserData;
    return ioWorld.CreateCollider(d);
}

inline std::vector<Vec2> FlatProfile(float inX0, float inX1, float inY = 0.0f) { return {{inX0, inY}, {inX1, inY}}; }

/// A profile climbing at `inDegrees` from x = 0 (flat before it).
inline std::vector<Vec2> SlopeProfile(float inDegrees, float inLength = 40.0f) {
    float t = std::tan(inDegrees * kDegToRad);
    return {{-20.0f, 0.0f}, {0.0f, 0.0f}, {inLength, inLength * t}};
}

/// Flat run-up, a ramp from x = 30 to 40 up to 1.5 m, a sheer drop back to the ground, and a long
/// flat landing. Points every metre so the strip has many triangles, like a real track.
inline std::vector<Vec2> RampJumpProfile() {
    std::vector<Vec2> p;
    for (int x = -20; x <= 30; ++x) p.push_back({float(x), 0.0f});
    for (int x = 31; x <= 40; ++x) p.push_back({float(x), 1.5f * (x - 30) / 10.0f});
    p.push_back({40.05f, 0.0f});
    for (int x = 41; x <= 260; ++x) p.push_back({float(x), 0.0f});
    return p;
}

/// A long gently rolling track for sustained driving.
inline std::vector<Vec2> RollingProfile(float inLength = 900.0f) {
    std::vector<Vec2> p;
    for (float x = -20.0f; x <= inLength; x += 1.0f) {
        float y = x < 10.0f ? 0.0f : 0.6f * std::sin((x - 10.0f) * 0.08f) + 0.25f * std::sin((x - 10.0f) * 0.31f);
        p.push_back({x, y});
    }
    return p;
}

struct TestBikeParams {
    float mass = 200.0f;
    float wheelRadius = 0.32f;
    float wheelMass = 15.0f;
    float wheelbase = 1.4f;
    float spring = 25000.0f;
    float damper = 2500.0f;
    float travel = 0.3f;
    float targetPosition = 0.5f;
    Vec3 centerOfMass{0.0f, 0.2f, 0.0f};
};

struct TestBike {
    BodyId body;
    WheelId front, rear;
    ColliderId frame;
};

/// A bike facing +x (Euler 0, 90, 0) riding with constraint mask 104. `inPosition` is the body
/// origin, which sits at the wheel tops; the ground is about 0.45 m below it at rest.
inline TestBike AddTestBike(PhysicsWorld &ioWorld, const Vec3 &inPosition, const TestBikeParams &inParams = {}) {
    TestBike bike;
    BodyDesc bd;
    bd.mass = inParams.mass;
    bd.position = inPosition;
    bd.rotation = Quat::Euler(0, 90, 0);
    bd.constraints = BodyConstraints::RideInPlane;
    bd.userData = 1;
    bike.body = ioWorld.CreateBody(bd);
    ColliderDesc frame;
    frame.body = bike.body;
    frame.size = {0.3f, 0.4f, 1.2f};
    frame.center = {0.0f, 0.45f, 0.0f};
    frame.userData = 11;
    bike.frame = ioWorld.CreateCollider(frame);
    ioWorld.SetCenterOfMass(bike.body, inParams.centerOfMass);
    WheelDesc wd;
    wd.mass = inParams.wheelMass;
    wd.radius = inParams.wheelRadius;
    wd.suspensionDistance = inParams.travel;
    wd.suspensionSpring = {inParams.spring, inParams.damper, inParams.targetPosition};
    wd.center = {0.0f, 0.0f, 0.5f * inParams.wheelbase};
    bike.front = ioWorld.CreateWheel(bike.body, wd);
    wd.center = {0.0f, 0.0f, -0.5f * inParams.wheelbase};
    bike.rear = ioWorld.CreateWheel(bike.body, wd);
    return bike;
}

inline void SetBikeTorques(PhysicsWorld &ioWorld, const TestBike &inBike, float inMotor, float inBrakeFront, float inBrakeRear) {
    WheelSim *f = ioWorld.GetWheel(inBike.front);
    WheelSim *r = ioWorld.GetWheel(inBike.rear);
    f->SetMotorTorque(inMotor);
    r->SetMotorTorque(inMotor);
    f->SetBrakeTorque(inBrakeFront);
    r->SetBrakeTorque(inBrakeRear);
}

struct Ragdoll {
    std::vector<BodyId> bodies; ///< pelvis first
    std::vector<JointId> joints;
};

/// An 11-body, 65 kg ragdoll standing upright with its pelvis at `inPelvis`, facing +z.
inline Ragdoll AddRagdoll(PhysicsWorld &ioWorld, const Vec3 &inPelvis, bool inDetectCollisions = true) {
    Ragdoll rd;
    auto part = [&](ColliderShape inShape, const Vec3 &inOffset, float inMass, const Vec3 &inSize, float inRadius,
                    float inHeight, int inDirection) {
        BodyDesc bd;
        bd.mass = inMass;
        bd.position = inPelvis + inOffset;
        bd.detectCollisions = inDetectCollisions;
        bd.continuousCollision = true; // thin limbs would tunnel through the track when flung
        bd.userData = 100 + rd.bodies.size();
        BodyId b = ioWorld.CreateBody(bd);
        ColliderDesc cd;
        cd.body = b;
        cd.shape = inShape;
        cd.size = inSize;
        cd.radius = inRadius;
        cd.height = inHeight;
        cd.direction = inDirection;
        ioWorld.CreateCollider(cd);
        rd.bodies.push_back(b);
        return b;
    };
    auto joint = [&](JointType inType, BodyId inChild, BodyId inParent, const Vec3 &inWorldAnchor, const Vec3 &inAxis,
                     float inLow, float inHigh, float inSwing) {
        JointDesc jd;
        jd.type = inType;
        jd.body = inChild;
        jd.connectedBody = inParent;
        jd.anchor = inPelvis + inWorldAnchor - ioWorld.GetPosition(inChild);
        jd.axis = inAxis;
        jd.swingAxis = std::fabs(inAxis.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        jd.useLimits = true;
        jd.minAngle = inLow;
        jd.maxAngle = inHigh;
        jd.lowTwistLimit = inLow;
        jd.highTwistLimit = inHigh;
        jd.swing1Limit = inSwing;
        jd.swing2Limit = inSwing;
        rd.joints.push_back(ioWorld.CreateJoint(jd));
    };
    const ColliderShape kBox = ColliderShape::Box, kSphere = ColliderShape::Sphere, kCapsule = ColliderShape::Capsule;
    BodyId pelvis = part(kBox, {0, 0, 0}, 12, {0.3f, 0.2f, 0.2f}, 0, 0, 1);
    BodyId chest = part(kBox, {0, 0.3f, 0}, 18, {0.35f, 0.4f, 0.2f}, 0, 0, 1);
    BodyId head = part(kSphere, {0, 0.62f, 0}, 5, {}, 0.11f, 0, 1);
    joint(JointType::ConeTwist, chest, pelvis, {0, 0.1f, 0}, {0, 1, 0}, -20, 20, 30);
    joint(JointType::ConeTwist, head, chest, {0, 0.5f, 0}, {0, 1, 0}, -40, 40, 35);
    for (float side : {-1.0f, 1.0f}) {
        BodyId upperArm = part(kCapsule, {side * 0.33f, 0.45f, 0}, 2.5f, {}, 0.05f, 0.3f, 0);
        BodyId lowerArm = part(kCapsule, {side * 0.63f, 0.45f, 0}, 1.5f, {}, 0.045f, 0.3f, 0);
        BodyId upperLeg = part(kCapsule, {side * 0.1f, -0.3f, 0}, 7, {}, 0.07f, 0.45f, 1);
        BodyId lowerLeg = part(kCapsule, {side * 0.1f, -0.78f, 0}, 4, {}, 0.06f, 0.45f, 1);
        joint(JointType::ConeTwist, upperArm, chest, {side * 0.18f, 0.45f, 0}, {side, 0, 0}, -30, 30, 70);
        joint(JointType::Hinge, lowerArm, upperArm, {side * 0.48f, 0.45f, 0}, {0, 1, 0}, side > 0 ? 0.0f : -120.0f,
              side > 0 ? 120.0f : 0.0f, 0);
        joint(JointType::ConeTwist, upperLeg, pelvis, {side * 0.1f, -0.08f, 0}, {0, -1, 0}, -20, 20, 45);
        joint(JointType::Hinge, lowerLeg, upperLeg, {side * 0.1f, -0.54f, 0}, {1, 0, 0}, -120, 0, 0);
    }
    return rd;
}

} // namespace eng::physics_test
