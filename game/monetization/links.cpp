/*
 * Resolves the store addresses and writes them into the StoreLinks strings that other code reads.
 * Publish first fills empty fields from the settings, then chooses by plate_form, then lets an
 * iPhone override that choice.
 */
#include "game/monetization/links.h"

#include "engine/core/Reflection.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/Settings.h"

using namespace eng;

// These are references, so an assignment in Publish changes the StoreLinks string itself and there
// is no second copy to keep in step.
std::string &links::rate_us_link = StoreLinks::rate_us_link;
std::string &links::more_games_link = StoreLinks::more_games_link;
std::string &links::more_games_link1 = StoreLinks::more_games_link1;
std::string &links::privacy_link = StoreLinks::privacy_link;

namespace eng {
template <> struct EnumNames<game_for> {
    static std::span<const std::pair<const char *, game_for>> Get() {
        static const std::pair<const char *, game_for> k[] = {{"android", game_for::android}, {"amazon", game_for::amazon}};
        return k;
    }
};
} // namespace eng

ENG_DEFINE_COMPONENT(links)
void links::Reflect(TypeBuilder<links> &t) {
    t.Field("plate_form", &links::plate_form)
        .Field("android_app_link", &links::android_app_link)
        .Field("android_more_games", &links::android_more_games)
        .Field("amazon_app_link", &links::amazon_app_link)
        .Field("amazon_more_games", &links::amazon_more_games)
        .Field("ios_rate_app", &links::ios_rate_app)
        .Field("ios_more_app", &links::ios_more_app);
}

void links::Publish() {
    // Fills only an empty field, so a value set in the scene wins over the settings, and the
    // second Publish from Start keeps what the first one read.
    auto setting = [](std::string &ioField, const char *inName) {
        if (ioField.empty()) ioField = Settings::GetString(std::string("links.") + inName);
    };
    setting(android_app_link, "android_app_link");
    setting(android_more_games, "android_more_games");
    setting(amazon_app_link, "amazon_app_link");
    setting(amazon_more_games, "amazon_more_games");
    setting(ios_rate_app, "ios_rate_app");
    setting(ios_more_app, "ios_more_app");
    // Comes before the assignments below, so they have the last word on rate_us_link and
    // more_games_link.
    StoreLinks::LoadSettings();
    if (plate_form == game_for::amazon) {
        rate_us_link = amazon_app_link;
        more_games_link = amazon_more_games;
    } else {
        rate_us_link = android_app_link;
        more_games_link = android_more_games;
    }
    // Tested last because the device overrides plate_form: on an iPhone both links are rebuilt as
    // prefix plus id, so a prefix "p/" and an id "7" give "p/7".
    if (DeviceServices::Get().Platform() == RuntimePlatform::IPhone) {
        const std::string prefix = Settings::GetString("links.ios_store_prefix");
        rate_us_link = prefix + ios_rate_app;
        more_games_link = prefix + ios_more_app;
    }
}
