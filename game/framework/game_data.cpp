/*
 * Backs the character, weapon and per-mode level choices with the store, while the reflected
 * fields live only in the instance. The getters are const yet may write, because a first read
 * creates its key.
 */
#include "game/framework/game_data.h"

#include "game/framework/SaveKeys.h"

#include "engine/core/Reflection.h"

ENG_DEFINE_COMPONENT(game_data)

void game_data::Reflect(eng::TypeBuilder<game_data> &t) {
    t.Field("ist_clip_size", &game_data::ist_clip_size)
        .Field("ist_damage", &game_data::ist_damage)
        .Field("zoom", &game_data::zoom)
        .Field("level_no", &game_data::level_no)
        .Field("ModeNo", &game_data::ModeNo);
}

namespace {
/// The value of an integer key, created with 1 when absent.
template <SaveKeyOf<int32_t> K> int ReadCreatingOne(const K &inKey) {
    // Tests for presence, not for zero: a stored 0 is returned as 0, and only an absent key
    // becomes 1.
    if (!Prefs::HasKey(inKey)) Prefs::SetInt(inKey, 1);
    return Prefs::GetInt(inKey);
}
} // namespace

int game_data::ist_character_no() const { return ReadCreatingOne(Keys::character_sel_1); }
void game_data::ist_character_no(int inValue) { Prefs::SetInt(Keys::character_sel_1, inValue); }
int game_data::ist_weapon_no() const { return ReadCreatingOne(Keys::weapon_sel_1); }
void game_data::ist_weapon_no(int inValue) { Prefs::SetInt(Keys::weapon_sel_1, inValue); }

int game_data::get_level_no(int PrMode) const { return ReadCreatingOne(Keys::ModeLevelsUnlocked(PrMode)); }
// Overwrites without comparing: passing 2 where 5 is stored leaves 2, so the caller decides
// whether a level is an advance.
void game_data::set_level_no(int PrMode, int inLevel) { Prefs::SetInt(Keys::ModeLevelsUnlocked(PrMode), inLevel); }
