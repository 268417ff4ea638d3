/*
 * Stands in for a device by logging requests in lists and answering queries from plain fields,
 * which the setters also update.
 */
#include "engine/services/RecordingDeviceServices.h"

#include "engine/services/Settings.h"

namespace eng {

RecordingDeviceServices::RecordingDeviceServices() { resolutions.push_back({1280, 720, 60}); }

void RecordingDeviceServices::Clear() {
    openedLinks.clear();
    shares.clear();
    vibrations.clear();
    quitRequests = 0;
    resolutionRequests.clear();
    orientationRequests.clear();
}

void RecordingDeviceServices::SetOrientation(ScreenOrientation inOrientation) {
    orientationRequests.push_back(inOrientation);
    orientation = inOrientation;
}

// Later ScreenWidth, ScreenHeight and FullScreen calls report the requested values; the list of
// supported resolutions stays as it was.
void RecordingDeviceServices::SetResolution(int inWidth, int inHeight, bool inFullScreen) {
    resolutionRequests.push_back({inWidth, inHeight, inFullScreen});
    screenWidth = inWidth;
    screenHeight = inHeight;
    fullScreen = inFullScreen;
}

// An empty field defers to the publisher settings, which may load the settings file on this call.
std::string RecordingDeviceServices::ProductName() const {
    return productName.empty() ? Settings::Publisher().productName : productName;
}

std::string RecordingDeviceServices::PackageId() const {
    return packageId.empty() ? Settings::Publisher().applicationId : packageId;
}

bool RecordingDeviceServices::DoOpenURL(const std::string &inUrl) {
    // Returns before recording, so openedLinks holds only links that were reported as opened.
    if (!openerWorks) return false;
    openedLinks.push_back(inUrl);
    return true;
}

} // namespace eng
