/*
 * Writes 2.5 to an int key; it must not compile and truncate silently.
 */
#include "game/framework/SaveKeys.h"

int main() {
    Prefs::SetInt(Keys::total_coins, 2.5f);
    return 0;
}
