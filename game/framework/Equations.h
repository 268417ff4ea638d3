// Equations: Robert Penner's easing equations, one per Ease value, each f(t, b, c, d): the value at
// elapsed time t of a change c from the start b over the duration d (t in [0, d]; f(0) = b and
// f(d) = b + c for every curve). Back overshoots by 1.70158 (1.70158 x 1.525 for InOut); Bounce
// uses 7.5625 with breakpoints 1/2.75, 2/2.75 and 2.5/2.75; Elastic has period 0.3 d (0.45 d for
// InOut) and no amplitude overshoot. An OutIn curve runs Out over the first half of the change and
// In over the second. A duration of 0 has no curve (callers treat it as "already finished").
#pragma once

#include "game/framework/Ease.h"

#include "engine/core/Math.h"

#include <span>

class Equations {
public:
    using Function = float (*)(float t, float b, float c, float d);

    /// The 41 functions, indexed by Ease.
    static std::span<const Function> Table();
    /// The function of an ease; values outside the enumeration fall back to Linear.
    static Function Of(Ease inEase);

    static float ChangeFloat(float t, float b, float c, float d, Ease ease) { return Of(ease)(t, b, c, d); }
    static eng::Vec3 ChangeVector(float t, const eng::Vec3 &b, const eng::Vec3 &c, float d, Ease ease) {
        Function f = Of(ease);
        return {f(t, b.x, c.x, d), f(t, b.y, c.y, d), f(t, b.z, c.z, d)};
    }
};
