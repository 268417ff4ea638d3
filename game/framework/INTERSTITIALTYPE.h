// INTERSTITIALTYPE: the moments at which the menus and the level overlay ask the ad object for an
// interstitial advert. Shared by the menus, the level overlay and the advert mediation, which answers
// the by-name message "ShowInterstitial" (argument: the kind as an integer) on the object tagged
// "ads_obj". Callers find that object by its tag and skip the request when there is none.
#pragma once

enum class INTERSTITIALTYPE : int {
    SettingsInterstitial = 0,
    ExitInterstitial = 1,
    LevelStartInterstitial = 2,
    PauseInterstitial = 3,
    LevelEndInterstitial = 4,
    SimpleInterstitial = 5,
};
