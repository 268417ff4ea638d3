// Shader programs: the built-in ones and custom ones written for this engine.
//
// A custom ShaderDesc holds GLSL ES 3.0 bodies without a `#version` line. The
// device prepends the line for the context it runs on (`#version 300 es` or
// `#version 330 core`), default precision, and a prelude that every stage can
// rely on:
//
//   vertex inputs   aPosition (vec3), aNormal (vec3), aColor (vec4), aUv (vec2)
//   per draw        uModel (mat4), uNormalMatrix (mat3)
//   per frame       uView, uProj (mat4), uCameraPos (vec3), uLightDir (vec3, the
//                   direction light travels), uLightColor, uAmbientSky,
//                   uAmbientGround, uFogColor (vec3), uFogRange (vec3: start, end,
//                   max amount)
//   material        _Color (vec4), _MainTex (sampler2D) and any named parameter
//   globals         _CurvatureX, _CurvatureY, _Dist (declared by the prelude);
//                   any other global value is declared by the shader that reads it
//   vertex stage    vec4 BendView(vec4 viewPos): the curved-world bend
//   fragment stage  vec3 ApplyFog(vec3 colour, float viewDistance), and the
//                   output `out vec4 oColor`
//
// The curved-world bend: a vertex whose view-space depth z lies beyond _Dist
// moves by curvature × (z − _Dist)², sideways by _CurvatureX and vertically by
// _CurvatureY. Nearer vertices do not move, so the ride line stays true while
// the far world rolls away. Positive _CurvatureY bends the distance upward.
//
// Failure: a shader that does not compile or link yields a null handle and the
// compiler log in outError; draws with a null or stale shader use the
// built-in lit shader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class BuiltinShader : uint8_t {
    Lit,    ///< vertex colour × _Color × _MainTex, directional + hemispheric light, fog, bend
    Unlit,  ///< vertex colour × _Color × _MainTex, fog, bend; no lighting (glows, decals, shadows)
    Count
};

/// A uniform float a shader fixes for all of its draws.
struct ShaderConstant {
    std::string name;
    float value = 0.0f;
};

struct ShaderDesc {
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    /// False: only the `#version` and precision lines are added, for shaders
    /// that declare their own inputs (full-screen passes).
    bool prelude = true;
    /// True: the device may also build the shader with `NO_TEXTURE` defined and use that for draws
    /// whose material has no texture (the built-in shaders skip the texture read there).
    bool untexturedVariant = false;
    /// Uniforms set to these values for every draw with the shader. Shaders whose sources are the
    /// same and that differ only here are one linked program on the device (a linked program costs
    /// a software rasterizer about 1 MB, however few draws use it).
    std::vector<ShaderConstant> constants;
};

} // namespace eng
