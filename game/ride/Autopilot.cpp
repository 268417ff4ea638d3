/*
 * Rides the bike without a player by writing throttle and lean targets to the InputController. The
 * track profiles are read into world-space spans once and sampled into an even height grid, which
 * makes the many ground lookups of a landing prediction cheap. Each Update holds full throttle,
 * and while a wheel is off the ground it predicts the landing point and leans towards the slope
 * there. A stuck timer can override that lean.
 */
#include "game/ride/Autopilot.h"

#include "game/ride/InputController.h"
#include "game/ride/TrackSegment.h"
#include "game/ride/bikeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

using namespace eng;

ENG_DEFINE_COMPONENT(Autopilot)
void Autopilot::Reflect(TypeBuilder<Autopilot> &t) {
    t.Field("pitchTolerance", &Autopilot::pitchTolerance).Field("landingHeight", &Autopilot::landingHeight);
}

// Rebuilds the spans and the height grid. Profile points are expected in rising world x, since the
// first and last are taken as the span's ends.
void Autopilot::ReadLevel() {
    mGround.clear();
    for (TrackSegment *s : FindObjectsOfType<TrackSegment>()) {
        Span sp;
        for (const Vec2 &p : s->profile) {
            Vec3 w = s->transform()->TransformPoint({p.x, p.y, 0});
            sp.points.push_back({w.x, w.y});
        }
        if (sp.points.size() < 2) continue;
        sp.x0 = sp.points.front().x;
        sp.x1 = sp.points.back().x;
        mGround.push_back(std::move(sp));
    }
    std::sort(mGround.begin(), mGround.end(), [](const Span &a, const Span &b) { return a.x0 < b.x0; });
    // Stays false while the scene has no usable segment, so Update tries again on the next frame.
    mRead = !mGround.empty();
    mHeights.clear();
    if (!mRead) return;
    mX0 = mGround.front().x0;
    float x1 = mX0;
    for (const Span &sp : mGround) x1 = std::max(x1, sp.x1);
    // The two extra samples make up for the truncation and give the last cell a right-hand
    // neighbour. With a kCell of 0.5, a level 10.3 wide gets 20 + 2 = 22 samples, the last at
    // 10.5.
    size_t n = (size_t)((x1 - mX0) / kCell) + 2;
    mHeights.resize(n);
    for (size_t i = 0; i < n; ++i) {
        float y, slope;
        // NAN marks a sample with no ground under it, which GroundAt must test before
        // interpolating.
        mHeights[i] = GroundFromSpans(mX0 + i * kCell, y, slope) ? y : NAN;
    }
}

bool Autopilot::GroundAt(float inX, float &outY, float &outSlope) const {
    float f = (inX - mX0) / kCell;
    // The upper bound is one less than the size because the interpolation reads sample i + 1.
    if (mHeights.empty() || f < 0 || f >= (float)(mHeights.size() - 1)) return false;
    size_t i = (size_t)f;
    float a = mHeights[i], b = mHeights[i + 1];
    // A cell touching a gap cannot be interpolated, so the exact spans decide whether there is
    // ground at this x.
    if (std::isnan(a) || std::isnan(b)) return GroundFromSpans(inX, outY, outSlope);
    float t = f - (float)i;
    outY = a + (b - a) * t;
    outSlope = (b - a) / kCell;
    return true;
}

// Exact lookup: where spans overlap, the highest surface wins and its slope is returned with it.
// The outputs are left untouched when nothing lies under inX.
bool Autopilot::GroundFromSpans(float inX, float &outY, float &outSlope) const {
    bool found = false;
    for (const Span &s : mGround) {
        if (inX < s.x0 || inX > s.x1) continue;
        for (size_t i = 1; i < s.points.size(); ++i) {
            const Vec2 &a = s.points[i - 1], &b = s.points[i];
            // Vertical and backward pieces are skipped, which also keeps the division below from
            // dividing by zero.
            if (inX < a.x || inX > b.x || b.x <= a.x) continue;
            float y = Lerp(a.y, b.y, (inX - a.x) / (b.x - a.x));
            if (!found || y > outY) {
                outY = y;
                outSlope = (b.y - a.y) / (b.x - a.x);
            }
            found = true;
            break;
        }
    }
    return found;
}

// Steps a free fall of up to 200 x 0.02 = 4 seconds, updating velocity before position. It returns
// false, leaving outX alone, when the path drops below -30 or meets no ground in that time.
bool Autopilot::PredictLanding(const Vec3 &inPos, const Vec3 &inVel, float &outX) const {
    Vec3 p = inPos, v = inVel;
    const float dt = 0.02f;
    for (int i = 0; i < 200; ++i) {
        v.y -= 9.81f * dt;
        p += v * dt;
        float gy, slope;
        // The downward-velocity condition keeps a bike that is just leaving a ramp, still close to
        // the ground, from counting as landed at its take-off point.
        if (GroundAt(p.x, gy, slope) && p.y <= gy + landingHeight && v.y < 0) {
            outX = p.x;
            return true;
        }
        if (p.y < -30.0f) return false;
    }
    return false;
}

static float SignedPitch(const Quat &inRotation) {
    // The bike faces +x; its pitch is the rotation about its own x axis, nose down positive.
    Vec3 f = inRotation * Vec3::Forward();
    return -std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * kRadToDeg * (f.x >= 0 ? 1.0f : 1.0f) +
           (f.x < 0 ? (f.y > 0 ? -180.0f - 2 * (-std::atan2(f.y, std::fabs(f.x)) * kRadToDeg) : 0.0f) : 0.0f);
}

void Autopilot::Update() {
    InputController *in = InputController::Static;
    GameObject *player = FindWithTag("Player");
    bikeController *bike = player ? player->GetComponent<bikeController>() : nullptr;
    Rigidbody *rb = player ? player->GetComponent<Rigidbody>() : nullptr;
    // Leaving early keeps the last targets in the InputController as they were.
    if (!in || !bike || !rb) return;
    if (!mRead) ReadLevel();

    Vec3 pos = rb->position();
    Vec3 vel = rb->velocity();
    Quat rot = rb->rotation();
    Vec3 fwd = rot * Vec3::Forward();
    // Pitch in degrees, nose down positive, in (-180, 180].
    float pitch = -std::atan2(fwd.y, fwd.x) * kRadToDeg;
    WheelCollider *front = bike->FrontWheel();
    WheelCollider *rear = bike->RearWheel();
    bool frontDown = front && front->isGrounded();
    bool rearDown = rear && rear->isGrounded();

    float throttle = 1.0f;
    float lean = 0.0f;
    float targetPitch = 0.0f;
    if (!frontDown || !rearDown) {
        // In the air (or on one wheel): land along the slope where the bike will come down.
        float landX = pos.x + 2.0f;
        // With no predicted landing it aims half a second ahead, but at least 2 units: at a speed
        // of 10 that is 5 units, at a speed of 1 it is 2.
        if (!PredictLanding(pos, vel, landX)) landX = pos.x + std::max(2.0f, vel.x * 0.5f);
        float gy, slope = 0;
        // The sign flips because pitch counts nose down as positive: a climb with slope 1 gives a
        // target of -45. A level bike is then 45 too far nose down and leans back, if
        // pitchTolerance is smaller than that.
        if (GroundAt(landX, gy, slope)) targetPitch = -std::atan(slope) * kRadToDeg;
        lastLandingX = landX;
        float error = pitch - targetPitch;
        if (error > pitchTolerance)
            lean = -1.0f;  // nose too low: lean back
        else if (error < -pitchTolerance)
            lean = 1.0f;   // nose too high: lean forward
    } else {
        // On the ground: keep the nose from rising into a wheelie over crests.
        float gy, slope = 0;
        if (GroundAt(pos.x, gy, slope)) targetPitch = -std::atan(slope) * kRadToDeg;
    }
    lastTargetPitch = targetPitch;

    // A bike that stopped moving while throttle is open (flipped, wedged) is rocked free.
    if (std::fabs(vel.x) < 0.5f && bike->playerState == PlayerStates::Alive)
        mStuckSeconds += Time::deltaTime();
    else
        mStuckSeconds = 0.0f;
    // Must follow the slope logic, since it replaces that lean. It applies every frame until the
    // bike moves at 0.5 or more along x, or is no longer alive, which resets the timer.
    if (mStuckSeconds > 1.5f) lean = pitch > 0 ? -1.0f : 1.0f;
    (void)SignedPitch;

    in->targetVerticalAxis = throttle;
    in->targetHorizontalAxis = lean;
}
