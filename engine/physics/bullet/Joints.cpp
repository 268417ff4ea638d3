// PhysicsWorld: joints.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/WorldImpl.h"

#include <cmath>

namespace eng {

using namespace physics_detail;

namespace {

// Expects a unit vector. It crosses with X unless inV lies close to X, then with Y, so the product
// cannot vanish: (1,0,0) picks Y and gives (0,0,1).
Vec3 AnyPerpendicular(const Vec3 &inV) {
    Vec3 t = std::fabs(inV.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    return Cross(inV, t).Normalized();
}

/// Orthonormal basis with `inPrimary` as its first axis and `inHint` (made perpendicular) as the
/// second; columns returned in order.
void Basis(const Vec3 &inPrimary, const Vec3 &inHint, Vec3 &outA, Vec3 &outB, Vec3 &outC) {
    outA = inPrimary.Normalized();
    if (outA == Vec3{}) outA = {1, 0, 0};
    // Removes the part of the hint along outA: hint (1,1,0) with outA (1,0,0) leaves (0,1,0). A
    // zero or parallel hint leaves nothing, so any perpendicular is taken.
    Vec3 b = inHint - outA * Dot(inHint, outA);
    outB = b.LengthSq() > 1e-10f ? b.Normalized() : AnyPerpendicular(outA);
    outC = Cross(outA, outB);
}

// btMatrix3x3 takes its values row by row, hence the x components of the three axes come first.
btMatrix3x3 FromColumns(const Vec3 &inX, const Vec3 &inY, const Vec3 &inZ) {
    return btMatrix3x3(inX.x, inY.x, inZ.x, inX.y, inY.y, inZ.y, inX.z, inY.z, inZ.z);
}

} // namespace

// Checks the bodies, builds one joint frame in world space, expresses it relative to each side,
// then registers the constraint with the world and with the bodies.
JointId PhysicsWorld::CreateJoint(const JointDesc &inDesc) {
    Impl &im = *mImpl;
    BodyRec *a = im.Body(inDesc.body);
    if (!a) {
        Log::Error("physics: joint needs a live body");
        return {};
    }
    BodyRec *b = nullptr;
    // A null connected body ties the joint to the world; a dead one is an error.
    if (!inDesc.connectedBody.IsNull()) {
        b = im.Body(inDesc.connectedBody);
        if (!b || inDesc.connectedBody == inDesc.body) {
            Log::Error("physics: joint's connected body is destroyed or the body itself");
            return {};
        }
    }
    if (a->motion != BodyMotion::Dynamic && (!b || b->motion != BodyMotion::Dynamic)) {
        Log::Error("physics: joint needs at least one dynamic body");
        return {};
    }

    // Joint frame in A's origin frame. Bullet's conventions: hinge axis = frame z; cone-twist twist
    // axis = frame x, its first swing span acts about frame z and the second about frame y.
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    float twistOffset = 0.0f;
    if (inDesc.type == JointType::Hinge) {
        Vec3 z, x, y;
        // With z as the primary axis and x as the hint, Basis returns z cross x, which is y, so
        // the frame is right-handed.
        Basis(inDesc.axis, inDesc.swingAxis, z, x, y);
        basis = FromColumns(x, y, z);
    } else if (inDesc.type == JointType::ConeTwist) {
        Vec3 x, z, negY;
        Basis(inDesc.axis, inDesc.swingAxis, x, z, negY);
        // Here Basis returns x cross z, which is minus y. It is negated to keep the matrix a
        // proper rotation.
        basis = FromColumns(x, -negY, z);
        // Limits of -20 and 70 degrees give an offset of 25; with the span of 45 set below, the
        // range is again -20 to 70.
        twistOffset = 0.5f * (inDesc.lowTwistLimit + inDesc.highTwistLimit) * kDegToRad;
    }
    btTransform jointInA(basis, ToBt(inDesc.anchor));
    btTransform world = im.OriginTransform(*a) * jointInA;
    // The anchor is given from the body's origin, but Bullet measures constraint frames from the
    // centre of mass, so the frame goes through world space.
    btTransform frameA = a->rigidBody->getWorldTransform().inverse() * world;
    // Asymmetric twist limits: the connected side's frame is turned to the middle of the range so a
    // symmetric span covers [low, high].
    btTransform worldB = world * btTransform(btQuaternion(btVector3(1, 0, 0), twistOffset));
    btTransform frameB;
    if (b) {
        frameB = b->rigidBody->getWorldTransform().inverse() * worldB;
        // The given anchor is measured from the origin too, so the centre of mass is subtracted:
        // (0,1,0) with com (0,0.5,0) becomes (0,0.5,0). The rotation needs no change.
        if (!inDesc.autoConfigureConnectedAnchor) frameB.setOrigin(ToBt(inDesc.connectedAnchor - b->com));
    } else {
        frameB = worldB;
        if (!inDesc.autoConfigureConnectedAnchor) frameB.setOrigin(ToBt(inDesc.connectedAnchor));
    }
    btRigidBody &rbA = *a->rigidBody;
    btRigidBody &rbB = b ? *b->rigidBody : btTypedConstraint::getFixedBody();

    std::unique_ptr<btTypedConstraint> constraint;
    switch (inDesc.type) {
    case JointType::Fixed: constraint = std::make_unique<btFixedConstraint>(rbA, rbB, frameA, frameB); break;
    case JointType::Hinge: {
        auto hinge = std::make_unique<btHingeConstraint>(rbA, rbB, frameA, frameB);
        // Without this call Bullet leaves the hinge free to turn.
        if (inDesc.useLimits) hinge->setLimit(inDesc.minAngle * kDegToRad, inDesc.maxAngle * kDegToRad);
        constraint = std::move(hinge);
        break;
    }
    case JointType::ConeTwist: {
        auto cone = std::make_unique<btConeTwistConstraint>(rbA, rbB, frameA, frameB);
        float span = 0.5f * std::fabs(inDesc.highTwistLimit - inDesc.lowTwistLimit) * kDegToRad;
        cone->setLimit(std::fabs(inDesc.swing1Limit) * kDegToRad, std::fabs(inDesc.swing2Limit) * kDegToRad, span);
        constraint = std::move(cone);
        break;
    }
    }
    // Zero or less keeps the world's own iteration count.
    if (inDesc.solverIterations > 0) constraint->setOverrideNumSolverIterations(std::min(inDesc.solverIterations, 200));
    JointRec rec;
    rec.bodyA = inDesc.body.Slot();
    rec.bodyB = b ? inDesc.connectedBody.Slot() : kNoSlot;
    // An infinite break force means unbreakable. The threshold itself is set in Step, because
    // Bullet compares impulses and those depend on the time step.
    rec.breakable = std::isfinite(inDesc.breakForce);
    rec.breakForce = rec.breakable ? std::max(inDesc.breakForce, 0.0f) : 0.0f;
    rec.constraint = std::move(constraint);
    // The world keeps a raw pointer. Moving rec into mJoints moves the owner but not the
    // constraint, so that pointer stays good.
    im.mWorld->addConstraint(rec.constraint.get(), !inDesc.enableCollision);
    JointId id = im.mJoints.Add(std::move(rec));
    // Both bodies list the joint so that destroying either one can take the joint down first.
    a->joints.push_back(id.Slot());
    if (b) b->joints.push_back(id.Slot());
    return id;
}

void PhysicsWorld::DestroyJoint(JointId inJoint) {
    if (mImpl->mJoints.Get(inJoint)) mImpl->DestroyJointSlot(inJoint.Slot());
}

bool PhysicsWorld::IsValid(JointId inJoint) const { return mImpl->mJoints.Get(inJoint) != nullptr; }

// True for a joint that broke but was not yet destroyed; a dead id gives false.
bool PhysicsWorld::IsJointBroken(JointId inJoint) const {
    const JointRec *j = mImpl->mJoints.Get(inJoint);
    return j && j->broken;
}

} // namespace eng
