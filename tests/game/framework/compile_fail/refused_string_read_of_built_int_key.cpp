/*
 * Reads the int key built by Level_(3) as a string, which must not compile.
 */
#include "game/framework/SaveKeys.h"

int main() { return (int)Prefs::GetString(Keys::Level_(3)).size(); }
