// Tyre friction curve of a wheel: grip coefficient as a function of slip, Unity's WheelFrictionCurve.
//
// Two cubic Hermite pieces: from (0, 0) rising to (extremumSlip, extremumValue) with zero slope
// there, then from the extremum to (asymptoteSlip, asymptoteValue) with zero slope at both ends, flat
// after. The first piece starts at twice its average slope, so it rises like a tyre's linear region
// (it is a parabola). The curve is symmetric in slip; stiffness multiplies the result.
//
// The wheel uses the curve as a grip limit: while |slip| stays below extremumSlip the tyre can hold
// up to extremumValue * load (static grip, so a braked bike stands still on a slope); beyond it the
// limit follows the curve down toward the asymptote (a spinning or skidding tyre grips less).
#pragma once

namespace eng {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    /// Curve value at `inSlip`, stiffness included.
    float Evaluate(float inSlip) const;
    /// Grip limit (friction coefficient) at `inSlip`, stiffness included: the extremum value up to
    /// the extremum slip, the curve beyond.
    float GripLimit(float inSlip) const;

    static WheelFrictionCurve DefaultForward() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
    static WheelFrictionCurve DefaultSideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
};

} // namespace eng
