// What the fuzz targets share: a headless game as the game's own headless runs make it (null sound,
// a save store in memory, physics and UI), built fresh for each input so one input cannot leave state
// for the next, and the engine's log kept off the console (the fuzzer's own output is what matters).
#pragma once

#include "engine/core/Engine.h"

#include <memory>

namespace fuzz {

void QuietEngineLogs();

class HeadlessGame {
public:
    HeadlessGame();
    ~HeadlessGame();
    eng::Engine &engine() { return *mEngine; }

private:
    std::unique_ptr<eng::Engine> mEngine;
};

} // namespace fuzz
