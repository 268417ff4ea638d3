// StoreLinks: the store addresses the whole game opens (rate this game, more games from the publisher,
// the privacy policy), published once per launch by the `links` component of the monetization
// library and read by the menus and the level overlay, which sit below it in the library table and so
// cannot name it. `links` refers to these same statics under its own names (links::rate_us_link is
// StoreLinks::rate_us_link).
//
// rate_us_link and more_games_link are empty until a `links` component has woken in this launch;
// more_games_link1 and privacy_link start from the publisher settings on first use
// (content/settings/publisher.json, "links.more_games_link1" and "links.privacy_link").
#pragma once

#include <string>

struct StoreLinks {
    static std::string rate_us_link;
    static std::string more_games_link;
    static std::string more_games_link1;
    static std::string privacy_link;
    /// The two settings-backed addresses above, filled from the publisher settings where still empty.
    static void LoadSettings();
    /// Lists the four with GameStatics.
    static void RegisterStatics();
};
