/*
 * Creates the coin balance as 0 and leaves an existing one untouched.
 */
#include "game/front_end/store.h"

#include "game/framework/SaveKeys.h"

#include "engine/core/Reflection.h"

ENG_DEFINE_COMPONENT(store)

void store::Awake() {
    if (!Prefs::HasKey(Keys::total_coins)) Prefs::SetInt(Keys::total_coins, 0);
}
