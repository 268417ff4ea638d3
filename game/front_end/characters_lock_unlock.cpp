/*
 * Decides which side of a rider's or weapon's page shows, from a saved unlock number. Awake makes
 * sure the number exists and OnEnable reads it, so a change made while the page is open appears
 * only when the page is next enabled. The two components share the helpers below and differ in the
 * family of keys they use.
 */
#include "game/front_end/characters_lock_unlock.h"

#include "game/framework/SaveKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

using namespace eng;

namespace {
template <class K> void WriteFirstValue(const K &inKey, int inNumber) {
    // Writes only a missing key, so an earlier purchase is kept. On a first run number 1 gets 1
    // and number 2 gets 0.
    if (!Prefs::HasKey(inKey)) Prefs::SetInt(inKey, inNumber == 1 ? 1 : 0);
}
// Either side may be unset; the other is still switched.
void ShowSide(const Ref<GameObject> &inLocked, const Ref<GameObject> &inUnlocked, bool inIsUnlocked) {
    if (GameObject *g = inUnlocked.Get()) g->SetActive(inIsUnlocked);
    if (GameObject *g = inLocked.Get()) g->SetActive(!inIsUnlocked);
}
} // namespace

ENG_DEFINE_COMPONENT(characters_lock_unlock)
void characters_lock_unlock::Reflect(TypeBuilder<characters_lock_unlock> &t) {
    t.Field("this_character_no", &characters_lock_unlock::this_character_no)
        .Field("locked_obj", &characters_lock_unlock::locked_obj)
        .Field("unlocked_obj", &characters_lock_unlock::unlocked_obj)
        .Field("max_upgrade_limit", &characters_lock_unlock::max_upgrade_limit);
}

void characters_lock_unlock::Awake() {
    character_string = std::to_string(this_character_no);
    WriteFirstValue(Keys::characters_unlocked_(this_character_no), this_character_no);
}

// Reads the store on each call and keeps no copy, so it sees a purchase at once.
bool characters_lock_unlock::Unlocked() const { return Prefs::GetInt(Keys::characters_unlocked_(this_character_no)) != 0; }

void characters_lock_unlock::OnEnable() { ShowSide(locked_obj, unlocked_obj, Unlocked()); }

ENG_DEFINE_COMPONENT(guns)
void guns::Reflect(TypeBuilder<guns> &t) {
    t.Field("this_weapon_no", &guns::this_weapon_no)
        .Field("locked_obj", &guns::locked_obj)
        .Field("unlocked_obj", &guns::unlocked_obj)
        .Field("max_upgrade_limit", &guns::max_upgrade_limit);
}

// Weapon 1 starts unlocked, as rider 1 does.
void guns::Awake() {
    weapon_string = std::to_string(this_weapon_no);
    WriteFirstValue(Keys::weapons_unlocked_(this_weapon_no), this_weapon_no);
}

bool guns::Unlocked() const { return Prefs::GetInt(Keys::weapons_unlocked_(this_weapon_no)) != 0; }

void guns::OnEnable() { ShowSide(locked_obj, unlocked_obj, Unlocked()); }
