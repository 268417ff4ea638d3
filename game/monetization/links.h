// links: picks the store addresses for the store this build is made for and publishes them for the
// whole game (StoreLinks.h: links::rate_us_link is StoreLinks::rate_us_link, and so on). When it
// wakes and again when it starts: the Amazon addresses for an Amazon build, the Google Play ones
// otherwise; on an iPhone both are replaced by the iOS store's page prefix and this game's and the
// publisher's iOS ids.
//
// The address fields are publisher settings: each one left empty in the scene is read from
// content/settings/publisher.json ("links.<field>", and "links.ios_store_prefix").
#pragma once

#include "game/framework/StoreLinks.h"

#include "engine/core/Component.h"

#include <string>

/// The Android store the build targets.
enum class game_for { android = 0, amazon = 1 };

class links : public eng::Behaviour {
    ENG_COMPONENT(links, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<links> &t);

    game_for plate_form = game_for::android;
    std::string android_app_link, android_more_games;
    std::string amazon_app_link, amazon_more_games;
    std::string ios_rate_app, ios_more_app;

    static std::string &rate_us_link;
    static std::string &more_games_link;
    static std::string &more_games_link1;
    static std::string &privacy_link;

    void Awake() override { Publish(); }
    void Start() override { Publish(); }

private:
    void Publish();
};
