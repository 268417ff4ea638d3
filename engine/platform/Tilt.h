// Tilt: how far a handheld device is turned like a steering wheel, from its accelerometer.
//
// The reading is in the device's own axes as SDL gives them (the device upright in its natural
// portrait orientation: +x to the right, +y to its top, +z out of the screen; at rest the reading
// points away from the ground, +9.81 m/s² on y), whatever way the display is turned. `DisplayTurn`
// says how the picture sits on the device; the tilt is the turn of the picture's own up away from the
// ground's up, clockwise positive, in the plane of the screen.
//
// SteeringTilt maps that angle to -1..1: nothing inside the dead zone (a hand is never still), then
// linear up to full at `inFullDegrees`. A reading with no length in the screen's plane (the device
// lying flat) gives 0: no tilt can be told.
#pragma once

namespace eng {

enum class DisplayTurn { Portrait, PortraitFlipped, Landscape, LandscapeFlipped };

/// The signed turn of the display's up from the ground's up, in degrees (clockwise positive).
float TiltDegrees(float inAx, float inAy, float inAz, DisplayTurn inTurn);
/// The tilt as a steering axis, -1 (turned fully counter-clockwise) .. +1 (fully clockwise).
float SteeringTilt(float inAx, float inAy, float inAz, DisplayTurn inTurn, float inDeadZoneDegrees = 3.0f, float inFullDegrees = 25.0f);

} // namespace eng
