// Key names as data and scripts spell them ("up", "a", "f12"): every key's own name reads back as it,
// and anything else is no key. Found by fuzzing key scripts: "f" followed by many digits overflowed
// the number being read (and could wrap round to a function key).
#include "engine/core/Input.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(KeyNames, EveryKeysNameReadsBackAndOthersAreNoKey) {
    for (int k = int(KeyCode::None) + 1; k < int(KeyCode::Count); ++k) {
        const KeyCode key = KeyCode(k);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyFromName("F12"), KeyCode::F12);
    EXPECT_EQ(KeyFromName("f"), KeyCode::F) << "a single letter is that letter's key";
    for (const char *other : {"", "f0", "f13", "f123", "f4294967297", "f45067777777777777777777777777", "f1x", "ff", "upp", "é"})
        EXPECT_EQ(KeyFromName(other), KeyCode::None) << other;
}
