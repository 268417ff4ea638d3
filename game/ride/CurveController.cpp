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
    t.Field("startX", &CurveController::startX)
        .Field("startY", &CurveController::startY)
        .Field("CurveX", &CurveController::CurveX)
        .Field("CurveY", &CurveController::CurveY)
        .Field("EndX", &CurveController::EndX)
        .Field("EndY", &CurveController::EndY)
        .Field("SpeedToChange", &CurveController::SpeedToChange)
        .Field("TimeToChange", &CurveController::TimeToChange)
        .Field("TargetX", &CurveController::TargetX)
        .Field("TargetY", &CurveController::TargetY)
        .Field("Distance", &CurveController::Distance)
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
    if (Camera *cam = Camera::main()) camTrans = cam->transform();
    CurveX = startX;
    CurveY = startY;
    Shader::SetGlobalFloat(kCurvatureX, CurveX);
    Shader::SetGlobalFloat(kCurvatureY, CurveY);

    TargetY = -EndY;
    TargetX = EndX;
    if (TimeToChange > 0.0f) {
        InvokeRepeating("XCurve", 4.0f * TimeToChange, 4.0f * TimeToChange);
        InvokeRepeating("YCurve", TimeToChange, TimeToChange);
    } else {
        Log::Warning("CurveController on '{}': TimeToChange is {}, so the bend never swings", gameObject()->name(),
                     TimeToChange);
    }
    Static = this;

    if (Transform *cam = camTrans.Get()) {
        const Vec3 e = cam->localEulerAngles();
        cam->SetLocalRotation(Quat::Euler(e.x, e.y, CurveX * kRollPerCurve));
    }
    WriteShaderValues(TargetX, TargetY);
}

void CurveController::Update() {
    if (!canUpdate) return;
    const float dt = Time::deltaTime();
    const float k = Clamp01(SpeedToChange * dt);
    CurveX += (TargetX - CurveX) * k;
    CurveY += (TargetY - CurveY) * k;
    WriteShaderValues(CurveX, CurveY);

    if (Transform *cam = camTrans.Get()) {
        const Vec3 e = cam->localEulerAngles();
        const Quat roll = Quat::Euler(e.x, e.y, CurveX * kRollPerCurve);
        cam->SetLocalRotation(Slerp(cam->localRotation(), roll, Clamp01(dt * 10.0f)));
    }
}

void CurveController::OnDestroy() {
    if (Static != this) return;
    Static = nullptr;
    // The next scene is drawn flat unless it brings its own controller.
    Shader::SetGlobalFloat(kCurvatureX, 0.0f);
    Shader::SetGlobalFloat(kCurvatureY, 0.0f);
    Shader::SetGlobalFloat(kDist, 0.0f);
}
