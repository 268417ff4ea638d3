/*
 * Turns joint components into joints of the physics world and back. Enabling registers the
 * component with PhysicsSystem and tries to create the joint at once; TryCreate changes nothing
 * while a needed body is missing, so it can be called again later. The base class fills in what
 * the joint types share, then the derived Describe adds the type and its own limits. Disabling
 * unregisters the component and destroys the joint.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Reflection.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ComponentSupport.h"

namespace eng {

using physics_detail::ActiveWorld;

ENG_DEFINE_COMPONENT(Joint)
void Joint::Reflect(TypeBuilder<Joint> &t) {
    t.Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor).Range(-1e4, 1e4)
        .Field("axis", &Joint::axis).Range(-1e3, 1e3)
        .Field("enableCollision", &Joint::enableCollision)
        .Field("breakForce", &Joint::breakForce).Range(0, 1e300)
        .Field("solverIterations", &Joint::solverIterations).Range(0, 100);
}

bool Joint::TryCreate() {
    PhysicsWorld *w = ActiveWorld();
    if (!w) return false;
    // An existing joint is kept as it is: fields edited after creation are not pushed to it here.
    if (w->IsValid(mJoint)) return true;
    auto *rb = GetComponent<Rigidbody>();
    if (!rb || !rb->bodyId()) return false;
    Rigidbody *other = connectedBody.Get();
    // A connected Rigidbody that is set but has no body yet means wait; going on would tie the
    // joint to the world instead.
    if (other && !other->bodyId()) return false;
    JointDesc d;
    d.body = rb->bodyId();
    d.connectedBody = other ? other->bodyId() : BodyId{};
    d.anchor = anchor;
    d.axis = axis;
    d.enableCollision = enableCollision;
    d.breakForce = breakForce;
    d.solverIterations = solverIterations;
    Describe(d);
    mJoint = w->CreateJoint(d);
    return w->IsValid(mJoint);
}

void Joint::OnEnable() {
    if (auto *s = PhysicsSystem::Current()) s->Add(this);
    TryCreate();
}

void Joint::OnDisable() {
    if (auto *s = PhysicsSystem::Current()) {
        s->Remove(this);
        s->world().DestroyJoint(mJoint);
    }
    // Cleared even without a system, so no stale id survives. Enabling again creates a new joint,
    // whose limits are measured from the pose at that moment.
    mJoint = {};
}

ENG_DEFINE_COMPONENT(CharacterJoint)
void CharacterJoint::Reflect(TypeBuilder<CharacterJoint> &t) {
    t.Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit).Range(-180, 180)  // degrees
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit).Range(-180, 180)
        .Field("swing1Limit", &CharacterJoint::swing1Limit).Range(0, 180)
        .Field("swing2Limit", &CharacterJoint::swing2Limit).Range(0, 180);
}
void CharacterJoint::Describe(JointDesc &d) const {
    d.type = JointType::ConeTwist;
    d.swingAxis = swingAxis;
    d.lowTwistLimit = lowTwistLimit;
    d.highTwistLimit = highTwistLimit;
    d.swing1Limit = swing1Limit;
    d.swing2Limit = swing2Limit;
}

ENG_DEFINE_COMPONENT(HingeJoint)
void HingeJoint::Reflect(TypeBuilder<HingeJoint> &t) {
    t.Field("useLimits", &HingeJoint::useLimits)
        .Field("minAngle", &HingeJoint::minAngle).Range(-180, 180)
        .Field("maxAngle", &HingeJoint::maxAngle).Range(-180, 180);
}
void HingeJoint::Describe(JointDesc &d) const {
    d.type = JointType::Hinge;
    d.useLimits = useLimits;
    d.minAngle = minAngle;
    d.maxAngle = maxAngle;
}

ENG_DEFINE_COMPONENT(FixedJoint)
void FixedJoint::Reflect(TypeBuilder<FixedJoint> &) {}
void FixedJoint::Describe(JointDesc &d) const { d.type = JointType::Fixed; }

} // namespace eng
