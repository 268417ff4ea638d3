// RideFeedback: tells the rider what just happened, in a short flash under the HUD's top bar and with
// a sound: a checkpoint reached ("CHECKPOINT"), a crash ("CRASHED!" with the respawns left) and the
// rider back on the bike after a respawn (with the respawns used). The bike raises no event for a
// checkpoint or a crash, so this watches it: its current checkpoint changing, its fall detection
// switching off (an obstacle hit or a fall zone), and the respawn count growing. A fall plays
// "PlayerDeath" (an obstacle hit already plays its own sounds); a checkpoint "CheckPoint"; a respawn
// "Respawn". The respawn that ends the ride shows nothing: the failed panel says it.
//
// Lives on the HUD, so it is quiet before the tap, while paused and after the ride. Each flash shows
// for `showSeconds` of game time, pops in and fades out over its last 0.3 s; between flashes the card
// stays active at alpha 0, so showing it activates nothing. No allocation per frame: texts are
// formatted into fixed buffers.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace eng
class bikeController;

class RideFeedback : public Kest {
    ENG_COMPONENT(RideFeedback, Kest)
public:
    static void Reflect(eng::TypeBuilder<RideFeedback> &t);

    eng::Ref<eng::GameObject> Container;
    eng::Ref<eng::Image> Background;
    eng::Ref<eng::Text> Title;
    eng::Ref<eng::Text> Detail;
    float showSeconds = 1.6f;
    eng::Color checkpointColor{0.16f, 0.62f, 0.36f, 0.94f};
    eng::Color crashColor{0.80f, 0.19f, 0.21f, 0.94f};
    eng::Color respawnColor{0.13f, 0.45f, 0.78f, 0.94f};

    enum class Kind { Checkpoint, Crash, Respawn };
    /// What the flash shows now (for tests): valid while `IsShowing()`.
    Kind lastKind = Kind::Checkpoint;
    bool IsShowing() const;

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Flash(Kind inKind, const char *inTitle, const char *inDetail);
    void SetAlpha(float inAlpha);
    bikeController *Bike();

    eng::Ref<bikeController> mBike;
    eng::Ref<eng::Transform> mCheckpoint;
    bool mCanCrash = true;
    int mRespawns = 0;
    float mShownAt = -1.0f;
    bool mShowing = false;
    bool mWatching = false;
};
