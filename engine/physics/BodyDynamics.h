// A snapshot of one body's dynamic state for code that models its own forces (the wheels).
//
// It answers two questions without touching the backend: how fast a point of the body will move at
// the end of the next step if nothing but gravity, drag and the forces accumulated so far act
// (PredictedVelocityAt), and how much an impulse at one point changes the velocity of another
// (InverseMassAt). Locks from the constraint mask are already folded into the inverse mass and
// inverse inertia. A kinematic or invalid body reads as infinitely heavy (everything zero).
#pragma once

#include "engine/core/Math.h"

namespace eng {

struct BodyDynamics {
    Vec3 centerOfMass;       ///< world
    float inverseMass = 0.0f;
    Vec3 linearFactor;       ///< 1 per free world axis, 0 per frozen one
    Vec3 inverseInertia[3];  ///< rows of the world inverse inertia tensor
    Vec3 velocity;           ///< of the centre of mass
    Vec3 angularVelocity;    ///< rad/s
    Vec3 accumulatedForce;   ///< applied since the last step, gravity excluded
    Vec3 accumulatedTorque;
    Vec3 gravity;            ///< acceleration the next step adds (zero when gravity is off)
    float linearDrag = 0.0f, angularDrag = 0.0f;

    Vec3 ApplyInverseInertia(const Vec3 &inV) const {
        return {Dot(inverseInertia[0], inV), Dot(inverseInertia[1], inV), Dot(inverseInertia[2], inV)};
    }
    Vec3 VelocityAt(const Vec3 &inWorldPoint) const {
        return velocity + Cross(angularVelocity, inWorldPoint - centerOfMass);
    }
    Vec3 PredictedVelocityAt(const Vec3 &inWorldPoint, float inDt) const {
        Vec3 v = velocity * Clamp01(1.0f - linearDrag * inDt) + (accumulatedForce * inverseMass + gravity) * inDt;
        Vec3 w = angularVelocity * Clamp01(1.0f - angularDrag * inDt) + ApplyInverseInertia(accumulatedTorque) * inDt;
        return v + Cross(w, inWorldPoint - centerOfMass);
    }
    /// Change of the velocity at `inMeasurePoint` along `inDir` per unit impulse along `inDir`
    /// applied at `inApplyPoint`.
    float InverseMassAt(const Vec3 &inApplyPoint, const Vec3 &inMeasurePoint, const Vec3 &inDir) const {
        Vec3 d = Scale(inDir, linearFactor);
        Vec3 dw = ApplyInverseInertia(Cross(inApplyPoint - centerOfMass, d));
        return Dot(inDir, d * inverseMass + Cross(dw, inMeasurePoint - centerOfMass));
    }
};

} // namespace eng
