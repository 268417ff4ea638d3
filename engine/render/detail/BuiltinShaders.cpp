#include "engine/render/detail/BuiltinShaders.h"

#include <string>

namespace eng::detail {

const char *VertexPrelude() {
    return R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec3 uCameraPos;
uniform float _CurvatureX;
uniform float _CurvatureY;
uniform float _Dist;

// Curved world: beyond _Dist the view-space position drifts by curvature x depth^2.
vec4 BendView(vec4 p) {
    float d = max(p.z - _Dist, 0.0);
    p.x += _CurvatureX * d * d;
    p.y += _CurvatureY * d * d;
    return p;
}
)";
}

const char *FragmentPrelude() {
    return R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uFogRange;
out vec4 oColor;

vec3 ApplyFog(vec3 c, float dist) {
    float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    return mix(c, uFogColor, f * uFogRange.z);
}
)";
}

// The built-in lit and unlit shaders do their work per vertex: the game's models are low-poly and
// flat-shaded (one normal per face), so light computed at the corners is the light of the whole face,
// and fog is linear in distance between its start and end. The untextured build (NO_TEXTURE: nearly
// every draw) hands the pixels the finished colour of each side, light and fog applied at the
// corners, so a pixel only picks its side: two interpolants instead of four, and on a software
// rasterizer fewer interpolants are less work per pixel and less memory per binned triangle. The
// textured build multiplies the texel in before the light and the fog.
ShaderDesc BuiltinShaderDesc(BuiltinShader inShader) {
    // Lit and unlit are one source: unlit is lit with the light taken as white on both sides
    // (uUnlit, a constant of the shader), so the device links one program for both.
    ShaderDesc d;
    d.untexturedVariant = true;
    d.name = inShader == BuiltinShader::Lit ? "Lit" : "Unlit";
    d.constants = {{"uUnlit", inShader == BuiltinShader::Lit ? 0.0f : 1.0f}};
    d.vertexSource = R"(
uniform vec4 _Color;
uniform vec3 uFogRange;
uniform vec3 uFogColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uUnlit;
#ifdef NO_TEXTURE
out vec3 vFront;
out vec3 vBack;
out float vAlpha;
#else
out vec4 vTint;
out vec2 vUv;
out float vFog;
out vec3 vLightFront;
out vec3 vLightBack;
#endif
vec3 Light(vec3 n) {
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    return ambient + uLightColor * max(dot(n, -uLightDir), 0.0);
}
void main() {
    vec4 view = BendView(uView * (uModel * vec4(aPosition, 1.0)));
    gl_Position = uProj * view;
    vec3 front = vec3(1.0), back = vec3(1.0);
    if (uUnlit < 0.5) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        // Two-sided materials light their back faces as fronts.
        front = Light(n);
        back = Light(-n);
    }
    vec4 tint = aColor * _Color;
    float f = clamp((length(view.xyz) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    float fog = f * uFogRange.z;
#ifdef NO_TEXTURE
    vFront = mix(tint.rgb * front, uFogColor, fog);
    vBack = mix(tint.rgb * back, uFogColor, fog);
    vAlpha = tint.a;
#else
    vTint = tint;
    vUv = aUv;
    vFog = fog;
    vLightFront = front;
    vLightBack = back;
#endif
}
)";
    d.fragmentSource = R"(
#ifdef NO_TEXTURE
in vec3 vFront;
in vec3 vBack;
in float vAlpha;
void main() { oColor = vec4(gl_FrontFacing ? vFront : vBack, vAlpha); }
#else
in vec4 vTint;
in vec2 vUv;
in float vFog;
in vec3 vLightFront;
in vec3 vLightBack;
void main() {
    vec4 base = vTint * texture(_MainTex, vUv);
    vec3 c = base.rgb * (gl_FrontFacing ? vLightFront : vLightBack);
    oColor = vec4(mix(c, uFogColor, vFog), base.a);
}
#endif
)";
    return d;
}

ShaderDesc SkyShaderDesc() {
    ShaderDesc d;
    d.name = "Sky";
    d.prelude = false;
    d.vertexSource = R"(
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
out vec3 vDir;
void main() {
    // One triangle covering the screen, no vertex buffer needed.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 1.0, 1.0);
    vDir = uForward + p.x * uRight + p.y * uUp;
}
)";
    d.fragmentSource = R"(
in vec3 vDir;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uSunColor;
uniform vec3 uLightDir;
uniform float uSunGlow;
out vec4 oColor;
void main() {
    vec3 d = normalize(vDir);
    vec3 c;
    if (d.y >= 0.0)
        c = mix(uSkyHorizon, uSkyTop, pow(clamp(d.y * 1.4, 0.0, 1.0), 0.6));
    else
        c = mix(uSkyHorizon, uSkyBottom, pow(clamp(-d.y * 4.0, 0.0, 1.0), 0.7));
    float s = max(dot(d, -uLightDir), 0.0);
    c += uSunColor * uSunGlow * (0.35 * pow(s, 12.0) + 0.8 * pow(s, 300.0));
    oColor = vec4(c, 1.0);
}
)";
    return d;
}

ShaderDesc UiShaderDesc() {
    ShaderDesc d;
    d.name = "Ui";
    d.prelude = false;
    d.vertexSource = R"(
in vec2 aPosition;
in vec4 aColor;
in vec2 aUv;
in float aTextured;
uniform vec2 uPixelToClip;
out vec4 vColor;
out vec2 vUv;
out float vTextured;
void main() {
    gl_Position = vec4(aPosition.x * uPixelToClip.x - 1.0, 1.0 - aPosition.y * uPixelToClip.y, 0.0, 1.0);
    vColor = aColor;
    vUv = aUv;
    vTextured = aTextured;
}
)";
    d.fragmentSource = R"(
in vec4 vColor;
in vec2 vUv;
in float vTextured;
uniform sampler2D _MainTex;
out vec4 oColor;
void main() {
    vec4 t = texture(_MainTex, vUv);
    oColor = vColor * mix(vec4(1.0), t, vTextured);
}
)";
    return d;
}

// FXAA, the compact form (five reads where the picture is flat, nine along an edge): the 3D picture,
// drawn without multisampling, is smoothed along its edges on the way to the screen. For renderers on
// which multisampling is dear (software rasterizers).
ShaderDesc FxaaShaderDesc() {
    ShaderDesc d;
    d.name = "Fxaa";
    d.prelude = false;
    d.vertexSource = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
    vUv = p * 0.5 + 0.5;
}
)";
    d.fragmentSource = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uInvSize;
out vec4 oColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 rgbM = texture(uScene, vUv).rgb;
    float lumaNW = Luma(texture(uScene, vUv + vec2(-1.0, -1.0) * uInvSize).rgb);
    float lumaNE = Luma(texture(uScene, vUv + vec2(1.0, -1.0) * uInvSize).rgb);
    float lumaSW = Luma(texture(uScene, vUv + vec2(-1.0, 1.0) * uInvSize).rgb);
    float lumaSE = Luma(texture(uScene, vUv + vec2(1.0, 1.0) * uInvSize).rgb);
    float lumaM = Luma(rgbM);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    // Flat areas (nearly all of a frame) keep their pixel.
    if (lumaMax - lumaMin < max(0.0312, lumaMax * 0.125)) {
        oColor = vec4(rgbM, 1.0);
        return;
    }
    vec2 dir = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float dirReduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * (0.25 / 8.0), 1.0 / 128.0);
    float rcpDirMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + dirReduce);
    dir = clamp(dir * rcpDirMin, vec2(-8.0), vec2(8.0)) * uInvSize;
    vec3 rgbA = 0.5 * (texture(uScene, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                       texture(uScene, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 rgbB = rgbA * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
    float lumaB = Luma(rgbB);
    oColor = vec4((lumaB < lumaMin || lumaB > lumaMax) ? rgbA : rgbB, 1.0);
}
)";
    return d;
}

} // namespace eng::detail
