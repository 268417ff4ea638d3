/*
 * Shares a recommendation text through the device service and tells the player when it was copied
 * or failed. share_game checks the platform before CallShare; go_to_portrait reaches CallShare
 * through a routine that first turns the screen, without that check. The CallShare without
 * arguments fills in the product name and texts for the three-argument one, which does the work.
 */
#include "game/monetization/Share.h"

#include "game/framework/StoreLinks.h"

#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/core/Reflection.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/Settings.h"

using namespace eng;

ENG_DEFINE_COMPONENT(Share)
void Share::Reflect(TypeBuilder<Share> &t) {
    // The cast picks the overload without arguments; the bare name fits two methods, and the
    // compiler couldn't choose.
    t.Op("share_game", &Share::share_game)
        .Op("CallShare", static_cast<void (Share::*)()>(&Share::CallShare))
        .Op("go_to_portrait", &Share::go_to_portrait);
}

namespace {
/// The platforms with somewhere to share to: the share sheet, or a desktop's clipboard.
bool CanShare() { return DeviceServices::Get().Platform() != RuntimePlatform::IPhone; }
} // namespace

void Share::Start() { Log::Info("{}", CanShare() ? "sharePluginClass is not null" : "sharePluginClass is null"); }

// A routine still waiting for a frame would otherwise go on to use this object after its end.
void Share::OnDestroy() { StopRoutine("go_to_portrait"); }

std::string Share::RecommendationText() { return "Try this game as a challenge " + StoreLinks::rate_us_link; }

void Share::share_game() {
    if (CanShare()) CallShare();
}

void Share::CallShare() { CallShare(Settings::Publisher().productName, "Real awesome game", RecommendationText()); }

void Share::CallShare(std::string_view handline, std::string_view subject, std::string_view text) {
    Log::Info("share call start");
    const ShareOutcome outcome = DeviceServices::Get().Share(handline, subject, text);
    Log::Info("share call end");
    // Any outcome other than the two handled here ends without a notice.
    if (outcome == ShareOutcome::CopiedToClipboard) {
        Log::Info("share: the text went to the clipboard");
        Notices::Post(kNoticeKey, "Share text copied to the clipboard: paste it into a message to a friend.", 4.0);
    } else if (outcome == ShareOutcome::Failed) {
        Log::Warning("share: the device could not share (no share service, no clipboard)");
        Notices::Post(kNoticeKey, "Sharing is not available on this device.", 4.0);
    }
}

void Share::go_to_portrait() { StartRoutine(GoToPortrait(), "go_to_portrait"); }

// The turn and the share both happen one frame after the start; the three frames waited at the end
// only keep the routine running.
Routine Share::GoToPortrait() {
    co_await NextFrame();
    DeviceServices::Get().SetOrientation(ScreenOrientation::Portrait);
    CallShare();
    for (int i = 0; i < 3; ++i) co_await NextFrame();
}
