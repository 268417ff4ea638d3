// CountryRules: the game's country-dependent switch. "which_country" holds the country of the device's
// network location (empty until a lookup has answered); the value "Pakistan" marks the held-back
// market, where the main menu skips its language choice, the language button hides itself and the
// release gate stays closed, unless the rules are off. The preloading scene turns them off for a
// development build at every start (its `ignore_country` is this flag); the menus below it in the
// library table read the flag here.
#pragma once

#include <string_view>

struct CountryRules {
    /// True: the country rules are off (every development build). Set once per launch.
    static bool ignore_country;
    static constexpr std::string_view kHeldBackCountry = "Pakistan";
    /// The saved country is the held-back market and the rules are on.
    static bool InHeldBackMarket();
    static void RegisterStatics();
};
