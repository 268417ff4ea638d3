/*
 * Reads the int key total_coins as a string, which must not compile.
 */
#include "game/framework/SaveKeys.h"

int main() { return (int)Prefs::GetString(Keys::total_coins).size(); }
