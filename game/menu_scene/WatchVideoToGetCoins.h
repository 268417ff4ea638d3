// WatchVideoToGetCoins: the free-coins offer: 1000 coins for a rewarded video. When enabled it asks
// whether a video can be shown (the hub's CheckIfVideoAvailable, when anybody answers) and shows the
// offer `VideoAvailable` or the notice `NoAvailable` accordingly. "Watch" asks for the video (a click,
// then the hub's showVideo) and shows the answer again. afterWatchedVideo is the reward, for the
// rewarded-video service to call when a video was watched to the end.
//
// With no advertising network answering, no video is ever available: the notice says so.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class WatchVideoToGetCoins : public Kest {
    ENG_COMPONENT(WatchVideoToGetCoins, Kest)
public:
    static void Reflect(eng::TypeBuilder<WatchVideoToGetCoins> &t);

    int FreeCoinAmount = 1000;
    eng::Ref<eng::GameObject> VideoAvailable;
    eng::Ref<eng::GameObject> NoAvailable;

    void OnEnable() override;
    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;
    void ShowVideo();
    void afterWatchedVideo();

private:
    void ShowAvailability();
};
