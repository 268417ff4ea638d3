// KestResolutionManager: sets the render resolution and frame rate once per application run.
//
// When enabled: turns the hub's effects flag off and aims for 60 frames per second. On its first
// start in the run: a tall portrait screen (height above 1300) renders at 720 x 1280 and a wide
// landscape one (width above 1300) at 1280 x 720, full screen; any other screen renders at its size
// divided by 1.25 (truncated), full screen, with effects off. Later starts (other scenes) do nothing.
// Everything goes through DeviceServices.
#pragma once

#include "engine/core/Component.h"

class KestResolutionManager : public eng::Behaviour {
    ENG_COMPONENT(KestResolutionManager, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<KestResolutionManager> &t);

    /// Sum of the supported resolution counts seen (nothing reads it).
    static int count;
    /// Set once the first start has acted; GameStatics::ResetAll clears it.
    static bool OnlyOnce;
    /// Lists the two above with GameStatics.
    static void RegisterStatics();

    static constexpr int kTargetFrameRate = 60;
    static constexpr int kLargeScreenSide = 1300;
    static constexpr float kSmallScreenDivisor = 1.25f;

    void OnEnable() override;
    void Start() override;
};
