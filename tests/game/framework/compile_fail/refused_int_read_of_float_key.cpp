/*
 * Reads the float key music_value as an int, which must not compile.
 */
#include "game/framework/SaveKeys.h"

int main() { return Prefs::GetInt(Keys::music_value); }
