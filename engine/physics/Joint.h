// Joints between two Rigidbodies (ragdolls): CharacterJoint (cone and twist limits), HingeJoint and
// FixedJoint. The joint sits on the object of the first body and connects to `connectedBody` (or to
// the world when unset). It is made as soon as both bodies exist and unmade with either.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsHandles.h"

namespace eng {

class Rigidbody;
struct JointDesc;

class Joint : public Component {
    ENG_COMPONENT(Joint, Component)
public:
    static void Reflect(TypeBuilder<Joint> &t);
    Ref<Rigidbody> connectedBody;
    Vec3 anchor;
    Vec3 axis{1, 0, 0};
    bool enableCollision = false;
    float breakForce = 1e30f;
    int solverIterations = 0;  ///< 0: the world's (JointDesc.h)

    JointId jointId() const { return mJoint; }
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void Describe(JointDesc &ioDesc) const = 0;

private:
    friend class PhysicsSystem;
    bool TryCreate();
    JointId mJoint;
};

class CharacterJoint : public Joint {
    ENG_COMPONENT(CharacterJoint, Joint)
public:
    static void Reflect(TypeBuilder<CharacterJoint> &t);
    Vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20.0f, highTwistLimit = 70.0f, swing1Limit = 40.0f, swing2Limit = 40.0f;

protected:
    void Describe(JointDesc &ioDesc) const override;
};

class HingeJoint : public Joint {
    ENG_COMPONENT(HingeJoint, Joint)
public:
    static void Reflect(TypeBuilder<HingeJoint> &t);
    bool useLimits = false;
    float minAngle = 0.0f, maxAngle = 0.0f;

protected:
    void Describe(JointDesc &ioDesc) const override;
};

class FixedJoint : public Joint {
    ENG_COMPONENT(FixedJoint, Joint)
public:
    static void Reflect(TypeBuilder<FixedJoint> &t);

protected:
    void Describe(JointDesc &ioDesc) const override;
};

} // namespace eng
