// main() of the game's test programs: the game's models and sounds are registered before GoogleTest
// lists the tests (parameterized suites read the clip catalogue then), as the game does at start-up.
#include "game/art/RegisterArt.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    art::RegisterArt();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
