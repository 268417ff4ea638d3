/*
 * Holds the process-wide selection of a device services implementation and the address check in
 * front of every link. OpenURL passes an address to the virtual DoOpenURL only when CheckUrl
 * accepts it.
 */
#include "engine/services/DeviceServices.h"

#include "engine/core/Log.h"
#include "engine/services/RecordingDeviceServices.h"
#include "engine/services/UrlPolicy.h"

namespace eng {

namespace {
DeviceServices *sCurrent = nullptr;

const char *Reason(UrlVerdict inVerdict) {
    switch (inVerdict) {
    case UrlVerdict::Empty: return "the address is empty";
    case UrlVerdict::UnsupportedScheme: return "only https, http and market addresses are opened";
    case UrlVerdict::NothingAfterScheme: return "the address has nothing after its scheme";
    case UrlVerdict::BadCharacter: return "the address holds blanks, control or non-ASCII characters";
    case UrlVerdict::Accepted: break;
    }
    return "";
}
} // namespace

DeviceServices::~DeviceServices() {
    // Clears the selection only if it points at this object, so Get cannot return a destroyed one,
    // while destroying an unselected instance changes nothing.
    if (sCurrent == this) sCurrent = nullptr;
}

DeviceServices &DeviceServices::Get() {
    if (sCurrent) return *sCurrent;
    // Nothing selected (tests of other modules, tools): remember requests, never touch the machine.
    static RecordingDeviceServices sFallback;
    return sFallback;
}

DeviceServices *DeviceServices::SetCurrent(DeviceServices *inServices) {
    // Handing back the old pointer lets a caller select a service temporarily and restore the
    // earlier one afterwards.
    DeviceServices *previous = sCurrent;
    sCurrent = inServices;
    return previous;
}

bool DeviceServices::OpenURL(std::string_view inUrl) {
    UrlVerdict v = CheckUrl(inUrl);
    if (v != UrlVerdict::Accepted) {
        Log::Warning("Refused to open the link '{}': {}", PrintableUrl(inUrl), Reason(v));
        return false;
    }
    return DoOpenURL(std::string(inUrl));
}

} // namespace eng
