/*
 * Chooses the render size from the device's screen size and orientation, and sets the frame rate
 * target. OnEnable repeats its settings on every enable, while the body of Start runs once,
 * guarded by the static OnlyOnce, which outlives the component and its scene.
 */
#include "game/framework/KestResolutionManager.h"

#include "game/framework/GameStatics.h"
#include "game/framework/KestEvents.h"

#include "engine/core/Reflection.h"
#include "engine/services/DeviceServices.h"

ENG_DEFINE_COMPONENT(KestResolutionManager)

int KestResolutionManager::count = 0;
bool KestResolutionManager::OnlyOnce = false;

void KestResolutionManager::RegisterStatics() {
    GameStatics::Add("KestResolutionManager::count", &count);
    GameStatics::Add("KestResolutionManager::OnlyOnce", &OnlyOnce);
}

void KestResolutionManager::Reflect(eng::TypeBuilder<KestResolutionManager> &) {}

void KestResolutionManager::OnEnable() {
    KestEvents::isEffectsEnabled = false;
    eng::DeviceServices::Get().SetTargetFrameRate(kTargetFrameRate);
}

void KestResolutionManager::Start() {
    // Without this guard a later start could read the already reduced size and divide it again.
    if (OnlyOnce) return;
    OnlyOnce = true;
    eng::DeviceServices &device = eng::DeviceServices::Get();
    count += (int)device.SupportedResolutions().size();

    const int width = device.ScreenWidth(), height = device.ScreenHeight();
    const eng::ScreenOrientation o = device.Orientation();
    const bool portrait = o == eng::ScreenOrientation::Portrait || o == eng::ScreenOrientation::PortraitUpsideDown;
    const bool landscape = o == eng::ScreenOrientation::LandscapeLeft || o == eng::ScreenOrientation::LandscapeRight;
    // The limit is exclusive and tests the long side: 1080 x 1920 portrait becomes 720 x 1280,
    // while 720 x 1280 falls through to the division.
    if (height > kLargeScreenSide && portrait) {
        device.SetResolution(720, 1280, true);
    } else if (width > kLargeScreenSide && landscape) {
        device.SetResolution(1280, 720, true);
    } else {
        // 800 x 480 becomes 640 x 384. A large screen whose orientation is none of the four tested
        // also lands here.
        device.SetResolution((int)(width / kSmallScreenDivisor), (int)(height / kSmallScreenDivisor), true);
        KestEvents::isEffectsEnabled = false;
    }
}
