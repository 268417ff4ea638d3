// CurveController: the bend of a level's world. The scene's shaders read three global values and
// move every vertex beyond "_Dist" metres of view depth by curvature x (depth - _Dist)^2, sideways by
// "_CurvatureX" and vertically by "_CurvatureY" (the curved horizon). This drives them: it starts
// from a small random bend, approaches its targets at `SpeedToChange` per second, flips the vertical
// target every `TimeToChange` seconds and the sideways one every four times that, and rolls the main
// camera with the sideways bend (CurveX x 2000 degrees: 0.002 rolls it by 4 degrees).
//
// Physics is not bent: only the picture is. `Distance` must therefore lie beyond the bike and the
// ground it rides on as the ride camera sees them, so the bike never seems to float above or sink
// into a bent track; the level's values keep the bend mild within the next tens of metres.
//
// Lifecycle: wakes (random start, targets, the flips scheduled, `Static` set, first values written),
// then every frame while `canUpdate`. When it is destroyed (the level unloads) the three values go
// back to 0, so a scene without a controller is drawn flat. A `TimeToChange` that is not above zero
// schedules no flips (logged once).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace eng {
class Transform;
}

class CurveController : public eng::Behaviour {
    ENG_COMPONENT(CurveController, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<CurveController> &t);

    /// The names the scene's shaders read.
    static constexpr std::string_view kCurvatureX = "_CurvatureX";
    static constexpr std::string_view kCurvatureY = "_CurvatureY";
    static constexpr std::string_view kDist = "_Dist";
    /// The start bend is drawn in [-kStartRange, kStartRange] on each axis.
    static constexpr float kStartRange = 0.002f;
    /// Camera roll in degrees per unit of sideways curvature.
    static constexpr float kRollPerCurve = 2000.0f;

    /// The live controller, set when it wakes.
    static CurveController *Static;
    /// Lists Static with GameStatics.
    static void RegisterStatics();

    float startX = 0.0f, startY = 0.0f;
    float CurveX = 0.0f, CurveY = 0.0f;
    float EndX = 0.0f, EndY = 0.0f;
    float SpeedToChange = 0.1f;
    float TimeToChange = 10.0f;
    float TargetX = 0.0f, TargetY = 0.0f;
    float Distance = 15.0f;
    eng::Ref<eng::Transform> camTrans;
    bool canUpdate = true;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Flip the sideways / vertical target (scheduled every 4 x and 1 x TimeToChange).
    void XCurve() { TargetX = -TargetX; }
    void YCurve() { TargetY = -TargetY; }

private:
    void WriteShaderValues(float inX, float inY) const;
};
