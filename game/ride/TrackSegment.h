// TrackSegment: one continuous piece of ground of a level, given as its top profile seen from the
// side (points of increasing x). When it wakes it builds its drawn mesh (grass lip, dirt and rock
// faces) and its collision mesh (the riding surface plus the end walls down to the floor).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

class TrackSegment : public eng::Behaviour {
    ENG_COMPONENT(TrackSegment, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<TrackSegment> &t);

    std::vector<eng::Vec2> profile;
    float zNear = -2.5f;
    float zFar = 2.5f;
    float floorY = -12.0f;
    eng::Color surface = eng::Color::Hex(0x5f6369);
    eng::Color edge = eng::Color::Hex(0x6fae3c);
    eng::Color side = eng::Color::Hex(0x9a6b43);
    eng::Color sideDeep = eng::Color::Hex(0x5d4130);
    int seed = 7;

    void Awake() override;
    /// Ground height under x (the profile interpolated), or false outside the segment.
    bool HeightAt(float inX, float &outY) const;
};
