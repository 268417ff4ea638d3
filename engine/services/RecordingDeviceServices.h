// RecordingDeviceServices: device services for tests and headless runs. Nothing reaches the
// machine; every request is remembered in order so a test can check what the game asked for.
// The screen it reports is whatever the test sets (1280 x 720 landscape by default); resolution
// requests are recorded and also become the reported screen size, as they would on a device.
// Opened links pass the same address policy as on a device (refusals are not recorded as opened).
#pragma once

#include "engine/services/DeviceServices.h"

#include <string>
#include <vector>

namespace eng {

class RecordingDeviceServices : public DeviceServices {
public:
    struct ResolutionRequest {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
        bool operator==(const ResolutionRequest &) const = default;
    };

    // --- what the game asked for, in order ------------------------------------------------------------
    std::vector<std::string> openedLinks;
    struct ShareRequest {
        std::string handline, subject, text;
        bool operator==(const ShareRequest &) const = default;
    };
    std::vector<ShareRequest> shares;
    std::vector<int> vibrations;  // durations in milliseconds
    int quitRequests = 0;
    std::vector<ResolutionRequest> resolutionRequests;
    std::vector<ScreenOrientation> orientationRequests;

    // --- what the device reports (tests set these) ----------------------------------------------------
    int screenWidth = 1280;
    int screenHeight = 720;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    std::vector<Resolution> resolutions;  // one, the default screen, unless a test sets more
    bool fullScreen = true;
    int targetFrameRate = -1;
    bool neverSleep = false;
    RuntimePlatform platform = RuntimePlatform::Android;
    bool developmentBuild = false;
    std::string productName;
    /// Empty means the publisher settings' application id.
    std::string packageId;
    /// False makes every accepted link fail as if the platform had no opener.
    bool openerWorks = true;
    /// What a share request answers (a recorded request is kept whatever the answer).
    ShareOutcome shareOutcome = ShareOutcome::SheetShown;

    RecordingDeviceServices();
    /// Forgets the recorded requests (not what the device reports).
    void Clear();

    ShareOutcome Share(std::string_view inHandline, std::string_view inSubject, std::string_view inText) override {
        shares.push_back({std::string(inHandline), std::string(inSubject), std::string(inText)});
        return shareOutcome;
    }
    void Vibrate(int inMilliseconds) override { vibrations.push_back(inMilliseconds); }
    void Quit() override { ++quitRequests; }
    int ScreenWidth() const override { return screenWidth; }
    int ScreenHeight() const override { return screenHeight; }
    ScreenOrientation Orientation() const override { return orientation; }
    void SetOrientation(ScreenOrientation inOrientation) override;
    std::vector<Resolution> SupportedResolutions() const override { return resolutions; }
    void SetResolution(int inWidth, int inHeight, bool inFullScreen) override;
    bool FullScreen() const override { return fullScreen; }
    void SetTargetFrameRate(int inFramesPerSecond) override { targetFrameRate = inFramesPerSecond; }
    int TargetFrameRate() const override { return targetFrameRate; }
    void SetNeverSleep(bool inNeverSleep) override { neverSleep = inNeverSleep; }
    bool NeverSleep() const override { return neverSleep; }
    RuntimePlatform Platform() const override { return platform; }
    bool IsDevelopmentBuild() const override { return developmentBuild; }
    std::string ProductName() const override;
    std::string PackageId() const override;

protected:
    bool DoOpenURL(const std::string &inUrl) override;
};

} // namespace eng
