/*
 * Eases two curvature values toward targets and passes them, with a distance, to the shaders as
 * global values, while tilting the main camera to match. Awake picks the starting values and
 * schedules the flips, which change only the sign of a target. Update then carries the current
 * values across, so a flip shows as a slow swing and not as a jump. The globals outlive the
 * object, so OnDestroy has to clear them.
 */
#include "game/ride/CurveController.h"

#include "game/framework/GameStatics.h"
#include "game/framework/KestHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderGlobals.h"

using namespace eng;

CurveController *CurveController::Static = nullptr;

void CurveController::RegisterStatics() { GameStatics::Add("CurveController::Static", &Static); }

ENG_DEFINE_COMPONENT(CurveController)
void CurveController::Reflect(TypeBuilder<CurveController> &t) {
    // Bends are a few thousandths (0.002 already rolls the camera 4 degrees); ±1 folds the world
    // over itself, so anything beyond it is a mistake in the data.
    t.Field("startX", &CurveController::startX).Range(-1, 1)
        .Field("startY", &CurveController::startY).Range(-1, 1)
        .Field("CurveX", &CurveController::CurveX).Range(-1, 1)
        .Field("CurveY", &CurveController::CurveY).Range(-1, 1)
        .Field("EndX", &CurveController::EndX).Range(-1, 1)
        .Field("EndY", &CurveController::EndY).Range(-1, 1)
        .Field("SpeedToChange", &CurveController::SpeedToChange).Range(0, 1e3)
        .Field("TimeToChange", &CurveController::TimeToChange).Range(0, 1e5)
        .Field("TargetX", &CurveController::TargetX).Range(-1, 1)
        .Field("TargetY", &CurveController::TargetY).Range(-1, 1)
        .Field("Distance", &CurveController::Distance).Range(0, 1e4)
        .Field("camTrans", &CurveController::camTrans)
        .Field("canUpdate", &CurveController::canUpdate)
        .Op("XCurve", &CurveController::XCurve)
        .Op("YCurve", &CurveController::YCurve);
}

void CurveController::WriteShaderValues(float inX, float inY) const {
    Shader::SetGlobalFloat(kCurvatureX, inX);
    Shader::SetGlobalFloat(kCurvatureY, inY);
    Shader::SetGlobalFloat(kDist, Distance);
}

void CurveController::Awake() {
    startX = KestHelper::RandomRange(-kStartRange, kStartRange);
    startY = KestHelper::RandomRange(-kStartRange, kStartRange);
    // With no main camera, a camTrans set in the scene data is kept; it may also be empty, so each
    // later use checks it.
    if (Camera *cam = Camera::main()) camTrans = cam->transform();
    CurveX = startX;
    CurveY = startY;
    Shader::SetGlobalFloat(kCurvatureX, CurveX);
    Shader::SetGlobalFloat(kCurvatureY, CurveY);

    // The two axes start with opposite signs: the first YCurve call brings the vertical target to
    // +EndY, the first XCurve call brings the sideways one to -EndX.
    TargetY = -EndY;
    TargetX = EndX;
    if (TimeToChange > 0.0f) {
        // With TimeToChange at 10, the sideways target flips at 40 s, 80 s and so on, the vertical
        // one at 10 s, 20 s and so on.
        InvokeRepeating("XCurve", 4.0f * TimeToChange, 4.0f * TimeToChange);
        InvokeRepeating("YCurve", TimeToChange, TimeToChange);
    } else {
        Log::Warning("CurveController on '{}': TimeToChange is {}, so the bend never swings", gameObject()->name(),
                     TimeToChange);
    }
    Static = this;

    // The starting roll is applied in one step, so Update's gradual turn begins from a camera that
    // already matches the bend.
    if (Transform *cam = camTrans.Get()) {
        const Vec3 e = cam->localEulerAngles();
        cam->SetLocalRotation(Quat::Euler(e.x, e.y, CurveX * kRollPerCurve));
    }
    WriteShaderValues(TargetX, TargetY);
}

void CurveController::Update() {
    if (!canUpdate) return;
    const float dt = Time::deltaTime();
    // The share of the remaining gap closed this frame: 0.1 per second at 0.02 s gives 0.002. The
    // clamp stops a long frame from overshooting the target.
    const float k = Clamp01(SpeedToChange * dt);
    CurveX += (TargetX - CurveX) * k;
    CurveY += (TargetY - CurveY) * k;
    WriteShaderValues(CurveX, CurveY);

    if (Transform *cam = camTrans.Get()) {
        // Pitch and yaw are read back and reused, so only the roll is driven from here.
        const Vec3 e = cam->localEulerAngles();
        const Quat roll = Quat::Euler(e.x, e.y, CurveX * kRollPerCurve);
        cam->SetLocalRotation(Slerp(cam->localRotation(), roll, Clamp01(dt * 10.0f)));
    }
}

void CurveController::OnDestroy() {
    // If another controller has since taken Static, the globals are its to drive and must not be
    // zeroed here.
    if (Static != this) return;
    Static = nullptr;
    // The next scene is drawn flat unless it brings its own controller.
    Shader::SetGlobalFloat(kCurvatureX, 0.0f);
    Shader::SetGlobalFloat(kCurvatureY, 0.0f);
    Shader::SetGlobalFloat(kDist, 0.0f);
}
