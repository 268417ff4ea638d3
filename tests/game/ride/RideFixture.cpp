/*
 * Starts a shipped level in a fresh engine and drives it frame by frame for the ride tests. One of
 * the two starts must come first, since it sets the watch that the run loops read. Whether key
 * input is present then decides the clock: with it, frames take their lengths from the key player;
 * without it, they are fixed steps.
 */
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
    // Null here is what makes the frame and time helpers fall back to fixed steps.
    mKeys = nullptr;
    GameStatics::ResetAll();
    // Every level loads the same scene, so the number must be set before the load.
    game_data::Instance()->level_no = inLevel;
    LoadScene("Airport_1");
    GameObject *runner = GameObject::Create("RideRunner");
    mWatch = runner->AddComponent<RideWatch>();
    if (inAutopilot) runner->AddComponent<Autopilot>();
    QuickTapToPlay();
    // Handles the tap before returning; the keyed start leaves that frame to the caller.
    Step(1);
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
    QuickTapToPlay();
}

void RideFixture::QuickTapToPlay() {
    // A tap within one frame on TAP TO PLAY: the next frame starts the ride, its physics the one after.
    const Vec2 centre = ScreenPointOf("TapToPlay");
    PointerDown(centre);
    PointerUp(centre);
}

void RideFixture::Frame() {
    if (mKeys)
        engine().RunFrame(mKeys->NextFrame());
    else
        Step(1);
}

void RideFixture::FramesFor(double inSeconds) {
    if (!mKeys) return StepSeconds(inSeconds);
    // The last frame runs whole, so the wait can overshoot by part of a frame.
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

// False means game over or time run out.
bool RideFixture::RideToEnd(double inSeconds) {
    if (mKeys) {
        const double until = mKeys->now() + inSeconds;
        while (mKeys->now() < until && !mWatch->finished && !mWatch->gameOver) Frame();
        return mWatch->finished;
    }
    // Sixty steps a second: 120.0 gives at most 7200.
    int frames = (int)(inSeconds * 60.0);
    for (int i = 0; i < frames && !mWatch->finished && !mWatch->gameOver; ++i) Step(1);
    return mWatch->finished;
}
