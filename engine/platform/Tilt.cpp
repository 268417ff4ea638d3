#include "engine/platform/Tilt.h"

#include <algorithm>
#include <cmath>

namespace eng {

float TiltDegrees(float inAx, float inAy, float inAz, DisplayTurn inTurn) {
    (void)inAz;
    // The display's right and up in device axes, and the reading's parts along them.
    float right = 0.0f, up = 0.0f;
    switch (inTurn) {
    case DisplayTurn::Portrait: right = inAx, up = inAy; break;
    case DisplayTurn::PortraitFlipped: right = -inAx, up = -inAy; break;
    case DisplayTurn::Landscape: right = -inAy, up = inAx; break;         // the device's right side up
    case DisplayTurn::LandscapeFlipped: right = inAy, up = -inAx; break;  // its left side up
    }
    if (std::hypot(right, up) < 1e-3f || !std::isfinite(right) || !std::isfinite(up)) return 0.0f;
    // Turned clockwise by a, the ground's up leans to the display's left: right = -g sin a, up = g cos a.
    return std::atan2(-right, up) * 57.29577951f;
}

float SteeringTilt(float inAx, float inAy, float inAz, DisplayTurn inTurn, float inDeadZoneDegrees, float inFullDegrees) {
    const float a = TiltDegrees(inAx, inAy, inAz, inTurn);
    const float m = std::fabs(a);
    if (m <= inDeadZoneDegrees || inFullDegrees <= inDeadZoneDegrees) return 0.0f;
    const float t = std::min(1.0f, (m - inDeadZoneDegrees) / (inFullDegrees - inDeadZoneDegrees));
    return a < 0.0f ? -t : t;
}

} // namespace eng
