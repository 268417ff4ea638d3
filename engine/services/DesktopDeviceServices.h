// DesktopDeviceServices: device services on a Linux desktop (the development machine).
//
// Links go to the desktop opener (xdg-open) as one argument of a program started directly, never
// through a shell, so no character of an address can become a command. The process is started
// detached and reaped later; a missing opener logs an error and OpenURL reports false. There is no
// vibrator (requests are logged at debug level). Quit asks the running Engine to stop after the
// frame. Sharing puts the text on the clipboard (there is no share sheet on a desktop) through
// `Config::clipboard`, which the window layer provides; without a window there is no clipboard and a
// share fails. Screen settings are remembered and handed to `onScreenRequest`, which the window layer
// connects; the reported screen is the engine's current screen size.
//
// The process starter is injectable so tests check the argument vector without starting anything.
#pragma once

#include "engine/services/DeviceServices.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class DesktopDeviceServices : public DeviceServices {
public:
    /// Starts `inArgv[0]` (looked up on PATH) with the arguments as given, without a shell and
    /// without waiting for it. False when it could not be started.
    using SpawnFunction = std::function<bool(const std::vector<std::string> &inArgv)>;

    struct Config {
        /// The opener program; the address is its only argument.
        std::string opener = "xdg-open";
        /// Empty: the real starter (posix_spawnp).
        SpawnFunction spawn;
        /// Puts a text on the desktop's clipboard; false when it could not. Empty: no clipboard.
        std::function<bool(const std::string &inText)> clipboard;
        bool developmentBuild = kDevelopmentBuildDefault;
        /// Empty: from the publisher settings.
        std::string productName;
        std::string packageId;
        /// Empty: the current screen size only.
        std::vector<Resolution> resolutions;
    };

#ifdef NDEBUG
    static constexpr bool kDevelopmentBuildDefault = false;
#else
    static constexpr bool kDevelopmentBuildDefault = true;
#endif

    DesktopDeviceServices();
    explicit DesktopDeviceServices(Config inConfig);
    ~DesktopDeviceServices() override;

    /// The real starter: posix_spawnp with stdin from /dev/null; the child is reaped later.
    static bool SpawnDetached(const std::vector<std::string> &inArgv);

    struct ScreenRequest {
        int width = 0, height = 0;
        bool fullScreen = false;
        ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
        int targetFrameRate = -1;
        bool neverSleep = false;
    };
    /// Called after every screen setting change with the whole requested state.
    std::function<void(const ScreenRequest &)> onScreenRequest;
    const ScreenRequest &screenRequest() const { return mScreen; }

    ShareOutcome Share(std::string_view inHandline, std::string_view inSubject, std::string_view inText) override;
    void Vibrate(int inMilliseconds) override;
    void Quit() override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    ScreenOrientation Orientation() const override { return mScreen.orientation; }
    void SetOrientation(ScreenOrientation inOrientation) override;
    std::vector<Resolution> SupportedResolutions() const override;
    void SetResolution(int inWidth, int inHeight, bool inFullScreen) override;
    bool FullScreen() const override { return mScreen.fullScreen; }
    void SetTargetFrameRate(int inFramesPerSecond) override;
    int TargetFrameRate() const override { return mScreen.targetFrameRate; }
    void SetNeverSleep(bool inNeverSleep) override;
    bool NeverSleep() const override { return mScreen.neverSleep; }
    RuntimePlatform Platform() const override { return RuntimePlatform::Desktop; }
    bool IsDevelopmentBuild() const override { return mConfig.developmentBuild; }
    std::string ProductName() const override;
    std::string PackageId() const override;

protected:
    bool DoOpenURL(const std::string &inUrl) override;

private:
    void Notify();
    Config mConfig;
    ScreenRequest mScreen;
};

} // namespace eng
