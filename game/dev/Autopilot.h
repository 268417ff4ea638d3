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
        /// Points in order of x (every track is; a prop's line may not be): a look-up can skip to
        /// the first point at or past x instead of walking the line from its start.
        bool ordered = false;
    };
    /// One look-ahead of the bike, between two of its steps: where it is, how fast it goes, and the
    /// ground it found last (height, slope, and what the slope takes off its acceleration).
    struct Ahead {
        float x, y, vx, vy, v;
        float gy = 0, slope = 0, pull = 0;
        bool air, knownHere;
    };
    void ReadLevel();
    bool GroundAt(float inX, float &outY, float &outSlope) const;
    /// The same, with what the slope takes off the look-ahead's acceleration; for its every step.
    bool GroundAt(float inX, float &outY, float &outSlope, float &outPull) const;
    /// Over a cell where the table has a gap on one side or both: the spans say.
    struct EdgeGround {
        float y = 0, slope = 0, pull = 0;
        bool found = false;
    };
    EdgeGround GroundAtEdge(float inX, size_t inCell) const;
    bool GroundFromSpans(float inX, float &outY, float &outSlope) const;
    bool PredictLanding(const eng::Vec3 &inPos, const eng::Vec3 &inVel, float &outX) const;
    Ahead StartAhead(const eng::Vec3 &inPos, const eng::Vec3 &inVel, bool inGrounded) const;
    float Horizon(float inX) const;
    /// Which of `inTargets` (bit k stands for holding 0 m/s when k is 0, else k + 4 m/s) get through
    /// the next stretch unharmed from `inFrom`, from step `inStep` of `inSteps` on: up to `inJumps`
    /// landings, each one followed by whichever way on (hold, brake, flat out) survives. The targets
    /// are followed together while their look-aheads take the same steps and part where the
    /// throttle would part them, so a stretch they share is worked out once.
    unsigned SafeTargets(Ahead inFrom, unsigned inTargets, int inStep, int inSteps, float inHorizon, int inJumps) const;
    /// After landing at (inX, inY) with horizontal speed `inV`: which of `inTargets` ride on safely,
    /// holding their own speed, or else by braking or going flat out from there.
    unsigned SafeAfterLanding(float inX, float inY, float inV, unsigned inTargets, int inJumps) const;
    bool HitsDanger(float inX, float inY) const;
    bool HitsDangerNear(float inX, float inY) const;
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
    // Per cell, what a look-up there works out: the height at the cell's start and its rise over
    // the cell, the slope and what it takes off the look-ahead's acceleration (y NaN where the cell
    // touches a gap), and whether an obstacle stands near enough for the look-ahead to hit it there.
    struct Cell {
        float y, dy, slope, pull;
    };
    std::vector<Cell> mCells;
    std::vector<unsigned char> mDangerNear;
    float mDangerCells = 0;  // (float)mDangerNear.size()
    float mLastCell = 0;  // (float)(mHeights.size() - 1)
    bool mRead = false;
    eng::Ref<eng::GameObject> mPlayer;
    float mStuckSeconds = 0.0f;
};
