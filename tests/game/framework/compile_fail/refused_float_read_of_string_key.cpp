/*
 * Reads the string key Music as a float, which must not compile.
 */
#include "game/framework/SaveKeys.h"

int main() { return (int)Prefs::GetFloat(Keys::Music); }
