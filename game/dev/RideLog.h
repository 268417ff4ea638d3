// RideLog: one clear log line per ride event, for people watching a run and for scripts that check
// one (tools/play_session.sh reads them):
//
//   ride: start                  the clock runs after OnGameStart (the tap to play)
//   ride: paused / ride: resumed the clock stops and runs again during the ride
//   ride: crash at 3.21 s        the rider came off (the ragdoll took over); "(wedged: ...)" follows
//                                when the bike was taken off for not moving under throttle
//   ride: respawn N              OnPlayerRespawn; N counts the respawns of this ride
//   ride: finish 12.34 s         OnGameComplete, with the ride's game time since the start
//   ride: game over              OnGameEnd
//
// Put it on a persistent object (the runtime does) and it reports every ride of the run.
#pragma once

#include "game/framework/KestEvent.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RideLog : public eng::Behaviour {
    ENG_COMPONENT(RideLog, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<RideLog> &t);

    int respawns = 0;
    double startTime = 0;
    bool crashed = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnGameStart(const Sender &, const KestEventArgs &);
    void OnPlayerRespawn(const Sender &, const KestEventArgs &);
    void OnGameComplete(const Sender &, const KestEventArgs &);
    void OnGameEnd(const Sender &, const KestEventArgs &);

private:
    bool mAnnounced = false;  // OnGameStart heard; the start line waits for the clock
    bool mRiding = false;
    bool mPaused = false;
    bool mOver = false;
    int mScene = 0;  // the scene the ride is in
    eng::Ref<eng::GameObject> mPlayer;
};
