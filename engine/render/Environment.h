// Scene-wide lighting, fog and sky for the 3D pass.
//
// One directional light (the sun) plus hemispheric ambient: surfaces facing up
// get ambientSky, facing down ambientGround, blended by the normal's height.
// Fog fades colour toward fogColor between fogStart and fogEnd (distance from
// the camera, after the curved-world bend), up to fogMax. The sky background
// is a gradient by view elevation: skyBottom below the horizon, skyHorizon at
// it, skyTop overhead, with a soft sun glow toward the light.
#pragma once

#include "engine/core/Math.h"

namespace eng {

struct Environment {
    /// Direction the light travels (from the sun toward the ground).
    Vec3 lightDirection = Vec3(0.35f, -0.8f, 0.5f).Normalized();
    Color lightColor{1.0f, 0.95f, 0.85f};
    Color ambientSky{0.52f, 0.60f, 0.72f};
    Color ambientGround{0.30f, 0.26f, 0.22f};

    bool fog = true;
    Color fogColor{0.78f, 0.86f, 0.92f};
    float fogStart = 40.0f;
    float fogEnd = 260.0f;
    float fogMax = 0.85f;

    bool sky = true;
    Color skyTop{0.25f, 0.50f, 0.85f};
    Color skyHorizon{0.78f, 0.86f, 0.92f};
    Color skyBottom{0.55f, 0.62f, 0.66f};
    Color sunColor{1.0f, 0.93f, 0.75f};
    /// 0 hides the sun glow.
    float sunGlow = 0.6f;
};

} // namespace eng
