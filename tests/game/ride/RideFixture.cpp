#include "RideFixture.h"

#include "game/dev/Autopilot.h"
#include "game/dev/PersonKeys.h"
#include "game/framework/GameStatics.h"
#include "game/framework/game_data.h"
#include "game/ride/bikeController.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

using namespace eng;

void RideFixture::StartLevel(int inLevel, bool inAutopilot) {
    // Every ride in a fresh engine: clocks from zero and a new physics world, as in a run of the game.
    ResetEngine();
    mKeys = nullptr;
    GameStatics::ResetAll();
    game_data::Instance()->level_no = inLevel;
    LoadScene("Airport_1");
    GameObject *runner = GameObject::Create("RideRunner");
    mWatch = runner->AddComponent<RideWatch>();
    if (inAutopilot) runner->AddComponent<Autopilot>();
    // The ride starts the way a player starts it: a tap on the tap-to-play panel.
    Tap("TapToPlay");
}

void RideFixture::StartLevelWithKeys(int inLevel, uint32_t inSeed, bool inAutopilot) {
    ResetEngine();
    GameStatics::ResetAll();
    mKeys = engine().AddSystem(std::make_unique<PersonKeys>(engine().input(), inSeed));
    mKeys->LeadIn(engine());
    game_data::Instance()->level_no = inLevel;
    LoadScene("Airport_1");
    GameObject *runner = GameObject::Create("RideRunner");
    mWatch = runner->AddComponent<RideWatch>();
    if (inAutopilot) runner->AddComponent<Autopilot>()->pressKeys = true;
    mKeys->Play({});
    // A finger on TAP TO PLAY, over the window's frames.
    const Vec2 centre{engine().input().screenWidth() * 0.5f, engine().input().screenHeight() * 0.5f};
    engine().input().QueuePointerButton(0, true, centre);
    Frame();
    engine().input().QueuePointerButton(0, false, centre);
    Frame();
}

void RideFixture::Frame() {
    if (mKeys)
        engine().RunFrame(mKeys->NextFrame());
    else
        Step(1);
}

void RideFixture::FramesFor(double inSeconds) {
    if (!mKeys) return StepSeconds(inSeconds);
    const double until = mKeys->now() + inSeconds;
    while (mKeys->now() < until) Frame();
}

bikeController *RideFixture::bike() {
    GameObject *p = FindWithTag("Player");
    return p ? p->GetComponent<bikeController>() : nullptr;
}

Rigidbody *RideFixture::bikeBody() {
    GameObject *p = FindWithTag("Player");
    return p ? p->GetComponent<Rigidbody>() : nullptr;
}

bool RideFixture::RideToEnd(double inSeconds) {
    if (mKeys) {
        const double until = mKeys->now() + inSeconds;
        while (mKeys->now() < until && !mWatch->finished && !mWatch->gameOver) Frame();
        return mWatch->finished;
    }
    int frames = (int)(inSeconds * 60.0);
    for (int i = 0; i < frames && !mWatch->finished && !mWatch->gameOver; ++i) Step(1);
    return mWatch->finished;
}
