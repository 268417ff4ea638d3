#include "engine/render/detail/BuiltinShaders.h"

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

ShaderDesc BuiltinShaderDesc(BuiltinShader inShader) {
    static const char *kVertex = R"(
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out float vDist;
void main() {
    vec4 view = BendView(uView * (uModel * vec4(aPosition, 1.0)));
    gl_Position = uProj * view;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    vDist = length(view.xyz);
}
)";
    ShaderDesc d;
    d.vertexSource = kVertex;
    if (inShader == BuiltinShader::Lit) {
        d.name = "Lit";
        d.fragmentSource = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in float vDist;
void main() {
    vec4 base = vColor * _Color * texture(_MainTex, vUv);
    vec3 n = normalize(vNormal);
    // Two-sided materials light their back faces as fronts.
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 c = base.rgb * (ambient + uLightColor * diffuse);
    oColor = vec4(ApplyFog(c, vDist), base.a);
}
)";
    } else {
        d.name = "Unlit";
        d.fragmentSource = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in float vDist;
void main() {
    vec4 base = vColor * _Color * texture(_MainTex, vUv);
    oColor = vec4(ApplyFog(base.rgb, vDist), base.a);
}
)";
    }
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

} // namespace eng::detail
