// Global shader values by name ("_CurvatureX", "_CurvatureY", "_Dist"), settable by game code at any
// time, with or without a renderer; the renderer hands them to every material each frame.
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::Shader {

void SetGlobalFloat(std::string_view inName, float inValue);
float GetGlobalFloat(std::string_view inName);
void SetGlobalVector(std::string_view inName, const Vec4 &inValue);
Vec4 GetGlobalVector(std::string_view inName);
/// Every value set so far (the renderer's view).
const std::vector<std::pair<std::string, Vec4>> &Globals();
/// True when the value at that index of Globals() was last set as a float (the shader declares a
/// float uniform then, and the renderer must hand it over as one).
bool GlobalIsFloat(size_t inIndex);

} // namespace eng::Shader
