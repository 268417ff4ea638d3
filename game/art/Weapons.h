// The weapons a rider can carry: six models for the weapon shop and for the rider's back in a ride
// ("weapon:<number>" in scene data; MeshFamilies.cpp), numbered from 1 as the shop counts them.
//
// Frame: the grip at the origin, the muzzle along +z, the top of the weapon toward +y, sized in metres.
// Deterministic: the same number always gives the same mesh; a number outside 1..kWeaponCount gives
// an empty mesh.
#pragma once

#include "engine/render/MeshData.h"

#include <string_view>

namespace art {

inline constexpr int kWeaponCount = 6;

/// The weapon's name as the shop shows it ("" outside 1..kWeaponCount).
std::string_view WeaponName(int inNumber);
eng::MeshData BuildWeapon(int inNumber);

} // namespace art
