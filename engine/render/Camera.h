// Camera: the view a scene is drawn from (the object's pose, a vertical field of view).
//
// `Camera::main()` is the first active, enabled camera on an object tagged "MainCamera", as game code
// expects. The renderer draws from it; without one nothing 3D is drawn (UI still is). It is asked
// several times a frame, so it looks through the enabled cameras (kept as they are enabled and
// disabled), not through every object; the tag is read at each call, so a changed tag counts at once.
//
// `followTag` (scene data) names the object whose body the camera chases in game code: a camera that
// places itself from that body's last physics step must be drawn shifted by the body's interpolation
// between steps, or the body would shake on screen (see RenderSystem.h). Empty: no such body.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

#include <string>

namespace eng {

class Camera : public Behaviour {
    ENG_COMPONENT(Camera, Behaviour)
public:
    static void Reflect(TypeBuilder<Camera> &t);

    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    std::string followTag;

    ~Camera() override;

    static Camera *main();
    /// The drawing parameters at the camera's current pose.
    CameraView View() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool mListed = false;  // in the list of enabled cameras main() looks through
};

} // namespace eng
