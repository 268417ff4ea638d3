#include "RideFixture.h"

#include "game/dev/Autopilot.h"
#include "game/dev/RideSession.h"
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
    GameStatics::ResetAll();
    game_data::Instance()->level_no = inLevel;
    RideSession::requestedAutoStart = true;
    LoadScene("Airport_1");
    RideSession::requestedAutoStart = false;
    GameObject *runner = GameObject::Create("RideRunner");
    mWatch = runner->AddComponent<RideWatch>();
    if (inAutopilot) runner->AddComponent<Autopilot>();
    Step(1);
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
    int frames = (int)(inSeconds * 60.0);
    for (int i = 0; i < frames && !mWatch->finished && !mWatch->gameOver; ++i) Step(1);
    return mWatch->finished;
}
