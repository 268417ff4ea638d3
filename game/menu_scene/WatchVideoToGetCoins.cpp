/*
 * Offers coins for a video and keeps the panel in step with whether one can be shown. Requests go
 * out through KestEvents, and ShowAvailability redraws the two objects on enabling and after each
 * request. ShowVideo pays nothing itself; the coins are added in afterWatchedVideo.
 */
#include "game/menu_scene/WatchVideoToGetCoins.h"

#include "game/framework/KestEvents.h"
#include "game/menu_scene/MenuPanels.h"
#include "game/menu_scene/TotalCurrency.h"

#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(WatchVideoToGetCoins)

void WatchVideoToGetCoins::Reflect(TypeBuilder<WatchVideoToGetCoins> &t) {
    t.Field("FreeCoinAmount", &WatchVideoToGetCoins::FreeCoinAmount)
        .Field("VideoAvailable", &WatchVideoToGetCoins::VideoAvailable)
        .Field("NoAvailable", &WatchVideoToGetCoins::NoAvailable)
        .Op("ShowVideo", &WatchVideoToGetCoins::ShowVideo)
        .Op("afterWatchedVideo", &WatchVideoToGetCoins::afterWatchedVideo);
}

void WatchVideoToGetCoins::ShowAvailability() {
    // Raised before the flag is read, so that subscribers can update it first; with none, the flag
    // is used as it stands.
    if (KestEvents::CheckIfVideoAvailable.HasSubscribers()) KestEvents::CheckIfVideoAvailable.Raise();
    const bool available = KestEvents::isVideoAvailableToShow;
    MenuPanels::SetActive(VideoAvailable, available);
    MenuPanels::SetActive(NoAvailable, !available);
}

void WatchVideoToGetCoins::OnEnable() {
    // This override replaces the base's OnEnable, so the base's own work runs only if it is called
    // here.
    Kest::OnEnable();
    ShowAvailability();
}

void WatchVideoToGetCoins::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    if (sender.Text() == "Watch") ShowVideo();
}

void WatchVideoToGetCoins::ShowVideo() {
    if (KestEvents::PlaySingleShotSound.HasSubscribers()) KestEvents::PlaySingleShotSound.Raise("Click");
    if (KestEvents::showVideo.HasSubscribers()) KestEvents::showVideo.Raise();
    ShowAvailability();
}

void WatchVideoToGetCoins::afterWatchedVideo() {
    // `Static` is null while no TotalCurrency has started; no coins are added then.
    if (TotalCurrency::Static) TotalCurrency::Static->AddCurrency(FreeCoinAmount);
}
