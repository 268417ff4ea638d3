/*
 * Gives a float key the int first value 1, which must not compile.
 */
#include "game/framework/SaveKeys.h"

constexpr Key<float> volume{"volume", first::Write(1)};

int main() { return (int)volume.first().value; }
