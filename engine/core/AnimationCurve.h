// AnimationCurve: a curve of keyed values with Hermite tangents, evaluated at any time.
//
// In data: a list of keys, each [time, value] or [time, value, inTangent, outTangent]. Keys without
// tangents get smooth (Catmull-Rom-like) tangents. Before the first key the first value holds, after
// the last key the last value.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> inKeys) : keys(std::move(inKeys)) {}
    static AnimationCurve Linear(float inT0, float inV0, float inT1, float inV1);
    static AnimationCurve EaseInOut(float inT0, float inV0, float inT1, float inV1);

    float Evaluate(float inTime) const;
    /// Gives keys without explicit tangents smooth ones.
    void SmoothTangents();

    std::vector<CurveKey> keys;
};

} // namespace eng
