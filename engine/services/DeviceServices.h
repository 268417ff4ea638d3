// DeviceServices: what the game asks of the device beyond the frame loop — opening a web or store
// link, sharing a text with other apps, the vibrator, quitting, screen settings (resolution, orientation, full screen, frame rate,
// never sleep) and facts about the build (platform, development build, product name, package id).
//
// One implementation is current for the whole process. The desktop game selects
// DesktopDeviceServices at start; tests select RecordingDeviceServices, which does nothing but
// remember what was asked. Before anything is selected, Get() answers with a silent recording
// instance, so no test or tool can ever launch a browser by accident.
//
// Links: OpenURL checks the address against UrlPolicy.h first, for every implementation; a refused
// address is logged once as a warning and never reaches the implementation. Failures of the platform
// opener are logged by the implementation; nothing is shown to the player. Main thread only.
//
// Sharing: on a phone the text goes to the platform's share sheet (the Android share class); a desktop
// has none, so its implementation puts the text on the clipboard and says so in its answer, for the
// caller to tell the player where the text went.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class RuntimePlatform { Desktop = 0, Android = 1, IPhone = 2 };
/// Where a shared text went.
enum class ShareOutcome {
    SheetShown,        ///< the platform's share sheet is up with the text
    CopiedToClipboard, ///< no share sheet here: the text is on the clipboard, ready to paste
    Failed,            ///< nothing could take it (logged by the implementation)
};

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    bool operator==(const Resolution &) const = default;
};

class DeviceServices {
public:
    virtual ~DeviceServices();

    /// The current implementation (a silent recording one until something is selected).
    static DeviceServices &Get();
    /// Selects the implementation (not owned; null goes back to the silent default). Returns the
    /// previous selection.
    static DeviceServices *SetCurrent(DeviceServices *inServices);

    // --- links, vibration, quitting -----------------------------------------------------------------
    /// Opens a web or store page; false when the address is refused or the opener failed.
    bool OpenURL(std::string_view inUrl);
    /// Offers a text to other apps (messages, mail, social apps): a headline, a subject and the text.
    virtual ShareOutcome Share(std::string_view inHandline, std::string_view inSubject, std::string_view inText) = 0;
    virtual void Vibrate(int inMilliseconds) = 0;
    virtual void Quit() = 0;

    // --- screen -----------------------------------------------------------------------------------
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual ScreenOrientation Orientation() const = 0;
    virtual void SetOrientation(ScreenOrientation inOrientation) = 0;
    /// The resolutions the display supports (never empty on a device with a screen).
    virtual std::vector<Resolution> SupportedResolutions() const = 0;
    virtual void SetResolution(int inWidth, int inHeight, bool inFullScreen) = 0;
    virtual bool FullScreen() const = 0;
    /// Frames per second the game loop aims for; -1 is the platform default.
    virtual void SetTargetFrameRate(int inFramesPerSecond) = 0;
    virtual int TargetFrameRate() const = 0;
    /// Keeps the screen from dimming and locking while the game runs.
    virtual void SetNeverSleep(bool inNeverSleep) = 0;
    virtual bool NeverSleep() const = 0;

    // --- the build ----------------------------------------------------------------------------------
    virtual RuntimePlatform Platform() const = 0;
    /// The development-build flag: the game's testing mode (extra logging, test adverts).
    virtual bool IsDevelopmentBuild() const = 0;
    virtual std::string ProductName() const = 0;
    /// The application's own identifier in the store ("com.maker.game").
    virtual std::string PackageId() const = 0;

protected:
    /// Opens an address that has passed the policy. False when the platform opener failed.
    virtual bool DoOpenURL(const std::string &inUrl) = 0;
};

} // namespace eng
