/*
 * Reads and writes int, float and string keys through the matching accessors, which has to
 * compile.
 */
#include "game/framework/SaveKeys.h"

int main() {
    int32_t coins = Prefs::GetInt(Keys::total_coins, 10);
    float music = Prefs::GetFloat(Keys::music_value);
    std::string sound = Prefs::GetString(Keys::Sound, Keys::kUnmuted);
    Prefs::SetInt(Keys::total_coins, coins + 1);
    // The product is a double, which a float key accepts.
    Prefs::SetFloat(Keys::music_value, music * 0.5);
    Prefs::SetString(Keys::Sound, sound);
    Prefs::SetInt(Keys::Level_(3), 2);
    return Prefs::GetInt(Keys::VideoAds(1)) + (Prefs::HasKey(Keys::nextLevel) ? 1 : 0);
}
