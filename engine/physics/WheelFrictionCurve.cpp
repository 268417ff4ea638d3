/*
 * Computes tyre grip from slip in two smooth pieces and a flat tail, using the slip's size only.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Cubic Hermite on t in [0, 1] between p0 and p1 with tangents m0, m1 (per unit t).
float Hermite(float inT, float inP0, float inM0, float inP1, float inM1) {
    float t2 = inT * inT, t3 = t2 * inT;
    return (2 * t3 - 3 * t2 + 1) * inP0 + (t3 - 2 * t2 + inT) * inM0 + (-2 * t3 + 3 * t2) * inP1 + (t3 - t2) * inM1;
}
} // namespace

float WheelFrictionCurve::Evaluate(float inSlip) const {
    float s = std::fabs(inSlip);
    // These floors keep both divisions below from dividing by zero; an asymptote slip under the
    // extremum simply drops the falling piece.
    float exSlip = std::max(extremumSlip, 1e-6f);
    float asSlip = std::max(asymptoteSlip, exSlip);
    float v;
    if (s <= exSlip) {
        v = Hermite(s / exSlip, 0.0f, 2.0f * extremumValue, extremumValue, 0.0f);
    } else if (s < asSlip) {
        v = Hermite((s - exSlip) / (asSlip - exSlip), extremumValue, 0.0f, asymptoteValue, 0.0f);
    } else {
        v = asymptoteValue;
    }
    return v * stiffness;
}

float WheelFrictionCurve::GripLimit(float inSlip) const {
    // At slip 0.1 the default forward curve evaluates to 0.4375, but the limit is already the full
    // 1.0.
    if (std::fabs(inSlip) <= extremumSlip) return extremumValue * stiffness;
    return Evaluate(inSlip);
}

} // namespace eng
