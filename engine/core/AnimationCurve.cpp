/*
 * Holds keyed values joined by cubic Hermite segments: the factories and SmoothTangents fill in
 * the slopes that Evaluate later blends. Evaluate scans forward for its segment, so keys must be
 * in ascending time order.
 */
#include "engine/core/AnimationCurve.h"

namespace eng {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float s = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, s, s}, {t1, v1, s, s}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::SmoothTangents() {
    size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        const CurveKey &a = keys[i == 0 ? 0 : i - 1];
        // An end key stands in for its missing neighbour, giving a one-sided slope; a lone key
        // gets slope 0.
        const CurveKey &b = keys[i + 1 < n ? i + 1 : n - 1];
        float dt = b.time - a.time;
        float s = dt != 0 ? (b.value - a.value) / dt : 0.0f;
        keys[i].inTangent = keys[i].outTangent = s;
    }
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    const CurveKey &a = keys[i - 1];
    const CurveKey &b = keys[i];
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float u = (t - a.time) / dt;
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // Tangents are per unit of time while u runs 0 to 1, hence the dt factors. Keys (0, 0) and (2,
    // 10) with flat tangents at t = 0.5 give u = 0.25, h01 = 0.15625 and a result of 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace eng
