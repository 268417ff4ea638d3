// Autopilot: rides a level the way a player would, through the rider input only (throttle, brake
// and lean targets, one frame of reaction like a thumb on a button; no teleports, no physics
// shortcuts). It reads the level as a player sees it (the ground profile and the obstacles ahead),
// picks on the ground the fastest speed at which a simple look-ahead of the bike (a point following
// the ground, flying ballistically off crests and lips) clears every obstacle and lands on ground
// rather than in a pit, holds that speed with throttle and brake and, in the air, leans to land on
// both wheels along the slope where it will come down. It also gets a flipped or stuck bike going.
// With `pressKeys` its thumb is on the keys instead: up for throttle, left and right for the leans,
// delivered at the next frame like a key press in a window (PersonKeys).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

class bikeController;

class Autopilot : public eng::Behaviour {
    ENG_COMPONENT(Autopilot, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<Autopilot> &t);

    /// Degrees of pitch error tolerated before leaning.
    float pitchTolerance = 4.0f;
    /// Wheel radius plus a margin: the height above the ground at which the bike lands.
    float landingHeight = 0.45f;
    /// Off: full throttle all the way (how a rider who never brakes fares; the level notes use it).
    bool planSpeed = true;
    /// On: ride by pressing and releasing the arrow keys through the engine's PersonKeys (as a person
    /// at a keyboard does) instead of setting the rider input's axis targets.
    bool pressKeys = false;

    void Update() override;

    // Exposed for tests and the level checker.
    float lastTargetPitch = 0.0f;
    float lastLandingX = 0.0f;
    float targetSpeed = 19.0f;

private:
    struct Span {
        float x0, x1;
        std::vector<eng::Vec2> points;
    };
    void ReadLevel();
    bool GroundAt(float inX, float &outY, float &outSlope) const;
    bool GroundFromSpans(float inX, float &outY, float &outSlope) const;
    bool PredictLanding(const eng::Vec3 &inPos, const eng::Vec3 &inVel, float &outX) const;
    /// Whether holding `inTarget` m/s from this state gets through the next stretch unharmed: up to
    /// `inJumps` landings, each one followed by whichever way on (hold, brake, flat out) survives.
    bool Survives(const eng::Vec3 &inPos, const eng::Vec3 &inVel, bool inGrounded, float inTarget, int inJumps) const;
    bool HitsDanger(float inX, float inY) const;
    float PlanSpeed(const eng::Vec3 &inPos, const eng::Vec3 &inVel, bool inGrounded) const;

    struct Danger {
        float x0, x1, top, bottom;
    };
    std::vector<Danger> mDangers;
    struct SlowZone {
        float x0, x1, speed;
    };
    std::vector<SlowZone> mSlowZones;
    float mLowest = 0.0f;
    int mPlanFrames = 0;
    float mThrottle = 1.0f;

    std::vector<Span> mGround;
    // The ground sampled every kCell metres from mX0 (NaN over gaps): height look-ups in O(1).
    static constexpr float kCell = 0.25f;
    float mX0 = 0;
    std::vector<float> mHeights;
    bool mRead = false;
    eng::Ref<eng::GameObject> mPlayer;
    float mStuckSeconds = 0.0f;
};
