/*
 * Compares the saved country with the held-back one on every call; ignore_country short-circuits
 * the test before Prefs is read.
 */
#include "game/framework/CountryRules.h"

#include "game/framework/GameStatics.h"
#include "game/framework/SaveKeys.h"

bool CountryRules::ignore_country = false;

bool CountryRules::InHeldBackMarket() { return !ignore_country && Prefs::GetString(Keys::which_country) == kHeldBackCountry; }

void CountryRules::RegisterStatics() { GameStatics::Add("preloadingscene::ignore_country", &ignore_country); }
