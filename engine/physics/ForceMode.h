// How a force, torque or explosion given to a body changes its motion (the four Unity-style modes).
//
//   Force          mass-dependent, spread over the next step:   dv = F / m * dt
//   Acceleration   mass-independent, spread over the next step: dv = a * dt
//   Impulse        mass-dependent, instant:                     dv = J / m
//   VelocityChange mass-independent, instant:                   dv = v
//
// For torques the same table holds with the inverse inertia tensor in place of 1/m. Force and
// Acceleration are accumulated and applied by the next Step (using that step's dt); Impulse and
// VelocityChange change the velocity immediately, so a getter called right after sees them.
#pragma once

#include <cstdint>

namespace eng {

enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

} // namespace eng
