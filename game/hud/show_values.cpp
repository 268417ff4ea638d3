/*
 * Writes one saved counter, chosen by type, into a text label. show() reads the store afresh on
 * each call, so the label changes when show() runs and not when the store does.
 */
#include "game/hud/show_values.h"

#include "game/framework/SaveKeys.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

namespace eng {
// Pairs each enumerator with its name; a new one needs a pair here and a case in show(). The array
// is static so that the returned span stays valid.
template <> struct EnumNames<show_values_type> {
    static std::span<const std::pair<const char *, show_values_type>> Get() {
        static const std::pair<const char *, show_values_type> k[] = {{"coins", show_values_type::coins},
                                                                      {"medic", show_values_type::medic},
                                                                      {"power", show_values_type::power},
                                                                      {"buttkick", show_values_type::buttkick}};
        return k;
    }
};
} // namespace eng

ENG_DEFINE_COMPONENT(show_values)
void show_values::Reflect(eng::TypeBuilder<show_values> &t) {
    t.Field("type", &show_values::type).Field("text", &show_values::text).Op("show", &show_values::show);
}

void show_values::Awake() {
    // Later calls of show() refresh only the field of the label's own type; the other three keep
    // these values.
    coins_count = Prefs::GetInt(Keys::total_coins);
    medic = Prefs::GetInt(Keys::Player_Medic);
    power = Prefs::GetInt(Keys::Intant_Power_Kill);
    buttkick = Prefs::GetInt(Keys::Butt_Kicks);
    show();
}

void show_values::show() {
    // Stays 0 if type holds a number outside the four cases.
    int value = 0;
    switch (type) {
    case show_values_type::coins: value = coins_count = Prefs::GetInt(Keys::total_coins); break;
    case show_values_type::medic: value = medic = Prefs::GetInt(Keys::Player_Medic); break;
    case show_values_type::power: value = power = Prefs::GetInt(Keys::Intant_Power_Kill); break;
    case show_values_type::buttkick: value = buttkick = Prefs::GetInt(Keys::Butt_Kicks); break;
    }
    if (eng::Text *label = text.Get()) label->SetText(fmt::format("{}", value));
}
