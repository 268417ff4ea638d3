/*
 * Writes a float to the int key total_coins, which must not compile.
 */
#include "game/framework/SaveKeys.h"

int main() {
    Prefs::SetFloat(Keys::total_coins, 1.0f);
    return 0;
}
