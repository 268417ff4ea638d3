// GroundProbe: what lies straight below a point, for code that needs the ground without knowing who
// simulates it (the renderer's blob shadows). The physics system answers it; without one there is
// no ground.
#pragma once

#include "engine/core/Math.h"

namespace eng {

struct GroundHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;  ///< from the point asked about
};

class GroundProbe {
public:
    virtual ~GroundProbe() = default;
    /// The first solid (non-trigger) surface straight below `inFrom` within `inReach` metres;
    /// false when there is none.
    virtual bool FindGround(const Vec3 &inFrom, float inReach, GroundHit &outHit) const = 0;
};

} // namespace eng
