#include "RideFixture.h"

#include "game/dev/Autopilot.h"
#include "game/ride/InputController.h"
#include "game/ride/RideProp.h"
#include "game/ride/bikeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <cstdio>
#include <cstdlib>

using namespace eng;

class RideProps : public RideFixture {};

// Event trace of a ride: take-offs, landings, crashes, respawns.
TEST_F(RideProps, Debug) {
    const int level = std::atoi(std::getenv("LVL") ? std::getenv("LVL") : "13");
    const char *thr = std::getenv("THR");
    StartLevel(level, thr == nullptr);
    auto *ap = FindObjectOfType<Autopilot>();
    int respawns = 0;
    bool air = false, crashed = false;
    float airTime = 0;
    for (int f = 0; f < 60 * 120 && !watch()->finished && !watch()->gameOver; ++f) {
        if (thr) InputController::Static->targetVerticalAxis = std::atof(thr);
        Step(1);
        Vec3 p = bikeBody()->position(), v = bikeBody()->velocity();
        bool down = bike()->FrontWheel()->isGrounded() || bike()->RearWheel()->isGrounded();
        float t = f / 60.0f;
        if (watch()->respawns != respawns) std::printf("%6.2f respawn at x %.1f\n", t, p.x), crashed = false, air = false;
        respawns = watch()->respawns;
        if (crashed) continue;
        if (!bike()->canDetectFall) {
            std::printf("%6.2f CRASH at x %.1f y %.1f (%s)\n", t, p.x, p.y, bike()->playerState == PlayerStates::none ? "fall" : "obstacle");
            crashed = true;
            continue;
        }
        if (!down && !air) air = true, airTime = t, std::printf("%6.2f   off at x %.1f y %.1f speed %.1f (vx %.1f vy %.1f) target %.1f\n", t, p.x, p.y, v.Length(), v.x, v.y, ap ? ap->targetSpeed : 0.0f);
        if (down && air) {
            air = false;
            if (t - airTime > 0.15f) std::printf("%6.2f   down at x %.1f y %.1f vx %.1f\n", t, p.x, p.y, v.x);
        }
    }
    std::printf("finished %d respawns %d stuck %d\n", watch()->finished, watch()->respawns, watch()->stuck);
}
