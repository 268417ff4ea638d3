// Fuzz target: a scene or level document as the game reads one from content — text, JSON with its
// depth limit, building and validation of every object, component and field — and, when the
// document is valid, woken and run for a few frames with physics, as the game would play it. A
// document must either load or be refused with a message; nothing may crash, hang or reach physics
// with values it cannot take.
#include "FuzzSupport.h"

#include "game/RegisterGame.h"
#include "game/framework/GameStatics.h"

#include "engine/core/JsonText.h"
#include "engine/core/SceneLoader.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::QuietEngineLogs();
    RegisterGame();  // the game's models, sounds and statics, as the game's start-up makes them known
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *inData, size_t inSize) {
    const std::string_view text(reinterpret_cast<const char *>(inData), inSize);
    eng::Json doc;
    std::string err;
    if (!eng::ParseJson(text, doc, err)) return 0;
    GameStatics::ResetAll();  // as a fresh run of the game starts
    fuzz::HeadlessGame game;
    game.engine().scenes().RegisterInline("Fuzzed", doc);
    if (!game.engine().scenes().LoadNow("Fuzzed", &err)) return 0;
    game.engine().RunFrames(3);
    return 0;
}
