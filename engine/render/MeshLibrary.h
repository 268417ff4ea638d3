// MeshLibrary: procedural meshes by name, built once and shared.
//
// Names: "cone[:height]", "barrel[:#rrggbb[:height]]", "crate[:size[:seed]]", "pine[:height[:seed]]",
// "roundtree[:height[:seed]]", "rock[:size[:seed]]", "fence[:length]", "flag[:#rrggbb]",
// "arch[:width]", "finish[:width[:height]]", "ramp:length:height[:width]",
// "box:sx:sy:sz[:#rrggbb]", "cylinder:radius:height[:#rrggbb]", "sphere:radius[:#rrggbb]",
// "wheel:radius:width[:#rrggbb]", and the character models "bike:<scheme>:<part>" and
// "rider:<scheme>:<part>" (scheme 1..3; parts as MeshBuilder names them), each part in its own frame
// around its pivot. An unknown or malformed name is an error (data fails to load).
#pragma once

#include "engine/render/MeshData.h"

#include <memory>
#include <string>
#include <string_view>

namespace eng::MeshLibrary {

/// The mesh for a name, or null (and `outError`) when the name means nothing.
std::shared_ptr<const MeshData> Get(std::string_view inName, std::string *outError = nullptr);
/// The pivot of a character part in its model's space ("bike:1:fork" -> fork pivot); false otherwise.
bool PartPivot(std::string_view inName, Vec3 &outPivot);

} // namespace eng::MeshLibrary
