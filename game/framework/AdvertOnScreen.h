// AdvertOnScreen: whether a full-screen advert covers the game right now.
//
// The house interstitial raises `houseInterstitial` while it is on screen and lowers it when it
// closes (it is that interstitial's "started" flag, kept here so that the ride and front-end panels,
// which sit below the advert code, can read it without a header of it). Panels that slide in
// (curveMove) hold still while it is up, so their entrance plays where the player can see it.
// Lives for the whole run; GameStatics puts it back.
#pragma once

struct AdvertOnScreen {
    static bool houseInterstitial;
    /// Lists the flag with GameStatics.
    static void RegisterStatics();
};
