// The camera a frame is drawn from.
//
// The camera looks down its local +z (a left-handed view: +x is screen right,
// y up), as a scene's camera object does. Its aspect ratio is never stored:
// it comes from the framebuffer each frame. fieldOfView is vertical, in degrees.
#pragma once

#include "engine/core/Math.h"

namespace eng {

struct CameraView {
    Vec3 position{0, 0, -10};
    Quat rotation = Quat::Identity();
    float fieldOfView = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;

    Mat4 ViewMatrix() const { return Mat4::TRS(position, rotation, Vec3::One()).Inverse(); }
    Mat4 ProjectionMatrix(float inAspect) const {
        return Mat4::Perspective(fieldOfView, inAspect > 0 ? inAspect : 1.0f, nearPlane, farPlane);
    }
};

} // namespace eng
