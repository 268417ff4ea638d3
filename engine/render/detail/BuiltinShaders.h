// GLSL sources of the built-in shaders and of the prelude custom shaders get
// (internal to engine/render; bodies are GLSL ES 3.0 without `#version`).
#pragma once

#include "engine/render/Shader.h"

namespace eng::detail {

const char *VertexPrelude();
const char *FragmentPrelude();
ShaderDesc BuiltinShaderDesc(BuiltinShader inShader);
ShaderDesc SkyShaderDesc();
ShaderDesc UiShaderDesc();
ShaderDesc FxaaShaderDesc();

} // namespace eng::detail
