/*
 * Holds the advert flag, initially down, and hands GameStatics its address.
 */
#include "game/framework/AdvertOnScreen.h"

#include "game/framework/GameStatics.h"

bool AdvertOnScreen::houseInterstitial = false;

void AdvertOnScreen::RegisterStatics() { GameStatics::Add("AdvertOnScreen::houseInterstitial", &houseInterstitial); }
