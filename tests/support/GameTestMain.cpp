// main() of the game's test programs: the game registers what it registers at start-up (models,
// sounds, statics) before GoogleTest lists the tests (parameterized suites read the clip catalogue then).
#include "game/RegisterGame.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    RegisterGame();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
