#include "game/dev/Autopilot.h"

#include "game/dev/PersonKeys.h"

#include "game/ride/InputController.h"
#include "game/ride/RideProp.h"
#include "game/ride/TrackSegment.h"
#include "game/ride/bikeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

using namespace eng;

namespace {
// What a slope takes off the look-ahead's acceleration: half of gravity's pull along the ground.
inline float SlopePull(float inSlope) {
    const float sn = inSlope / std::sqrt(1 + inSlope * inSlope);
    return 9.81f * sn * 0.5f;
}
} // namespace

ENG_DEFINE_COMPONENT(Autopilot)
void Autopilot::Reflect(TypeBuilder<Autopilot> &t) {
    t.Field("pitchTolerance", &Autopilot::pitchTolerance)
        .Field("landingHeight", &Autopilot::landingHeight)
        .Field("planSpeed", &Autopilot::planSpeed)
        .Field("pressKeys", &Autopilot::pressKeys);
}

void Autopilot::ReadLevel() {
    mGround.clear();
    for (TrackSegment *s : FindObjectsOfType<TrackSegment>()) {
        // Only ground the bike rides on: scenery hills stand far behind the riding line, and the sea
        // and the land around the course are drawn without a collider.
        float z = s->transform()->position().z;
        if (s->zNear + z > 0.0f || s->zFar + z < 0.0f || !s->GetComponent<MeshCollider>()) continue;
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
    // Props that move under physics (a seesaw, a bridge) count as ground along the line they show at
    // rest; some ask to be met slowly.
    mSlowZones.clear();
    for (RideProp *p : FindObjectsOfType<RideProp>()) {
        if (p->rideLine.size() < 2) continue;
        Span sp;
        sp.points = p->rideLine;
        sp.x0 = sp.points.front().x;
        sp.x1 = sp.points.back().x;
        if (p->maxSpeed > 0.0f) mSlowZones.push_back({sp.x0, sp.x1, p->maxSpeed});
        mGround.push_back(std::move(sp));
    }
    std::sort(mGround.begin(), mGround.end(), [](const Span &a, const Span &b) { return a.x0 < b.x0; });
    // Pieces that meet (a pier between two stretches of ground, a prop's line and the ground at its
    // ends) are one stretch: their seams are no pit edges.
    std::vector<Span> joined;
    for (Span &sp : mGround) {
        if (!joined.empty()) {
            Span &last = joined.back();
            const Vec2 end = last.points.back(), start = sp.points.front();
            if (start.x >= end.x - 0.01f && start.x <= end.x + 0.4f && std::fabs(start.y - end.y) < 0.15f) {
                for (const Vec2 &p : sp.points)
                    if (p.x > last.points.back().x + 1e-3f) last.points.push_back(p);
                last.x1 = last.points.back().x;
                continue;
            }
        }
        joined.push_back(std::move(sp));
    }
    mGround = std::move(joined);
    for (Span &sp : mGround)
        sp.ordered = std::is_sorted(sp.points.begin(), sp.points.end(), [](const Vec2 &a, const Vec2 &b) { return a.x < b.x; });
    mRead = !mGround.empty();
    mLowest = 1e9f;
    for (const Span &sp : mGround)
        for (const Vec2 &p : sp.points) mLowest = std::min(mLowest, p.y);
    mHeights.clear();
    mCells.clear();
    mDangerNear.clear();
    mDangerCells = 0;
    if (!mRead) return;
    mX0 = mGround.front().x0;
    float x1 = mX0;
    for (const Span &sp : mGround) x1 = std::max(x1, sp.x1);
    size_t n = (size_t)((x1 - mX0) / kCell) + 2;
    mHeights.resize(n);
    for (size_t i = 0; i < n; ++i) {
        float y, slope;
        mHeights[i] = GroundFromSpans(mX0 + i * kCell, y, slope) ? y : NAN;
    }
    mLastCell = (float)(mHeights.size() - 1);
    mCells.resize(n);
    for (size_t i = 0; i + 1 < n; ++i) {
        const float a = mHeights[i], b = mHeights[i + 1];
        if (std::isnan(a) || std::isnan(b)) {
            mCells[i] = {NAN, 0, 0, 0};
            continue;
        }
        const float dy = b - a, s = dy / kCell;
        mCells[i] = {a, dy, s, SlopePull(s)};
    }
    mCells[n - 1] = {NAN, 0, 0, 0};
    mDangers.clear();
    for (GameObject *o : FindGameObjectsWithTag("Obstacle")) {
        auto *box = o->GetComponent<BoxCollider>();
        if (!box) continue;
        // The obstacle's extent along x and its top, from its box in world space.
        float x0 = 1e9f, x1 = -1e9f, top = -1e9f, bottom = 1e9f;
        for (int i = 0; i < 8; ++i) {
            Vec3 c = box->center + Scale(box->size * 0.5f, {i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
            Vec3 w = o->transform()->TransformPoint(c);
            x0 = std::min(x0, w.x);
            x1 = std::max(x1, w.x);
            top = std::max(top, w.y);
            bottom = std::min(bottom, w.y);
        }
        // One standing on the ground counts from well below its top, so a bike never skims over one;
        // one hung above the ground (a low beam) is passed under.
        float gy, slope;
        if (!GroundAt((x0 + x1) * 0.5f, gy, slope) || bottom < gy + 0.5f) bottom = top - 2.5f;
        mDangers.push_back({x0, x1, top, bottom});
    }
    // The cells from which HitsDanger can find an obstacle (one metre either side of it), widened by
    // two cells so that no rounding of a position lets one slip through.
    mDangerNear.assign(n, 0);
    mDangerCells = (float)n;
    for (const Danger &d : mDangers) {
        const float from = std::floor((d.x0 - 1.0f - mX0) / kCell) - 2.0f, to = std::floor((d.x1 + 1.0f - mX0) / kCell) + 2.0f;
        if (!(to >= 0.0f) || !(from < (float)n)) continue;
        const size_t last = to >= (float)n ? n - 1 : (size_t)to;
        for (size_t i = from > 0.0f ? (size_t)from : 0; i <= last; ++i) mDangerNear[i] = 1;
    }

}

inline bool Autopilot::GroundAt(float inX, float &outY, float &outSlope, float &outPull) const {
    float f = (inX - mX0) / kCell;
    if (mHeights.empty() || f < 0 || f >= mLastCell) return false;
    size_t i = (size_t)f;
    const Cell &c = mCells[i];
    if (std::isnan(c.y)) {
        // (By value, so that the look-ahead's state stays in registers around the call.)
        const EdgeGround g = GroundAtEdge(inX, i);
        if (!g.found) return false;
        outY = g.y;
        outSlope = g.slope;
        outPull = g.pull;
        return true;
    }
    float t = f - (float)i;
    outY = c.y + c.dy * t;
    outSlope = c.slope;
    outPull = c.pull;
    return true;
}

Autopilot::EdgeGround Autopilot::GroundAtEdge(float inX, size_t inCell) const {
    EdgeGround g;
    // Over a pit both samples are empty: no ground. At its edge one is, and the spans say exactly.
    if (std::isnan(mHeights[inCell]) && std::isnan(mHeights[inCell + 1])) return g;
    g.found = GroundFromSpans(inX, g.y, g.slope);
    if (g.found) g.pull = SlopePull(g.slope);
    return g;
}

bool Autopilot::GroundAt(float inX, float &outY, float &outSlope) const {
    float pull;
    return GroundAt(inX, outY, outSlope, pull);
}

bool Autopilot::GroundFromSpans(float inX, float &outY, float &outSlope) const {
    bool found = false;
    for (const Span &s : mGround) {
        if (inX < s.x0 || inX > s.x1) continue;
        // Along an ordered line every segment ending before x is passed over by the walk below, so
        // it starts at the first that does not: the same segment is found.
        size_t first = 1;
        if (s.ordered)
            first = std::max<size_t>(1, (size_t)(std::lower_bound(s.points.begin(), s.points.end(), inX,
                                                                  [](const Vec2 &p, float x) { return p.x < x; }) -
                                                 s.points.begin()));
        for (size_t i = first; i < s.points.size(); ++i) {
            const Vec2 &a = s.points[i - 1], &b = s.points[i];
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

bool Autopilot::PredictLanding(const Vec3 &inPos, const Vec3 &inVel, float &outX) const {
    Vec3 p = inPos, v = inVel;
    const float dt = 0.02f;
    for (int i = 0; i < 200; ++i) {
        v.y -= 9.81f * dt;
        p += v * dt;
        float gy, slope;
        if (v.y < 0 && GroundAt(p.x, gy, slope) && p.y <= gy + landingHeight) {
            outX = p.x;
            return true;
        }
        if (p.y < -30.0f) return false;
    }
    return false;
}

namespace {
// The bike as the look-ahead sees it (measured on the shipped bikes): throttle adds about 6.7 m/s^2
// up to its top speed, the brakes take about 9 m/s^2 off.
constexpr float kAccel = 6.7f, kBrake = 9.0f, kTopSpeed = 18.5f, kStep = 0.02f;
// The rider's head stands this far above the wheels' contact.
constexpr float kRiderTop = 1.9f;
} // namespace

inline bool Autopilot::HitsDanger(float inX, float inY) const {
    // Most of the course has no obstacle within reach: the cell says so without a look at the list.
    const float f = (inX - mX0) / kCell;
    if (f >= 0.0f && f < mDangerCells && !mDangerNear[(size_t)f]) return false;
    return HitsDangerNear(inX, inY);
}

bool Autopilot::HitsDangerNear(float inX, float inY) const {
    for (const Danger &d : mDangers) {
        if (inX + 1.0f < d.x0 || inX - 1.0f > d.x1) continue;
        // Wheels, body and rider fill y .. y + kRiderTop; keep a margin under the wheels and over the
        // head (a low beam is passed under).
        if (inY - 0.5f < d.top && inY + kRiderTop + 0.15f > d.bottom) return true;
    }
    return false;
}

namespace {
// The speeds the look-ahead tries, one bit each: bit 0 brakes to a stop (0 m/s), bit k holds k + 4
// m/s (5 to 19).
constexpr unsigned kStopTarget = 1u, kFlatOutTarget = 1u << 15, kMovingTargets = 0xfffeu;
constexpr float TargetSpeed(int inBit) { return inBit == 0 ? 0.0f : (float)(inBit + 4); }
constexpr unsigned TargetBit(float inSpeed) { return inSpeed < 1.0f ? kStopTarget : 1u << ((int)inSpeed - 4); }

/// Those of `inTargets` above speed `inV`: the ones that open the throttle there.
inline unsigned TargetsAbove(unsigned inTargets, float inV) {
    const int lo = __builtin_ctz(inTargets), hi = 31 - __builtin_clz(inTargets);
    if (inV < TargetSpeed(lo)) return inTargets;
    if (!(inV < TargetSpeed(hi))) return 0;
    unsigned above = 0;
    for (int k = lo + 1; k <= hi; ++k)
        if ((inTargets >> k & 1u) && inV < TargetSpeed(k)) above |= 1u << k;
    return above;
}
} // namespace

Autopilot::Ahead Autopilot::StartAhead(const Vec3 &inPos, const Vec3 &inVel, bool inGrounded) const {
    Ahead s;
    s.x = inPos.x;
    s.y = inPos.y;
    s.vx = inVel.x;
    s.vy = inVel.y;
    s.air = !inGrounded;
    s.v = inVel.x;        // horizontal speed while on the ground
    s.knownHere = false;  // whether the ground under x was looked up at the end of the previous step
    if (!s.air && GroundAt(s.x, s.gy, s.slope, s.pull)) s.y = s.gy;
    return s;
}

float Autopilot::Horizon(float inX) const { return std::min(inX + 95.0f, mGround.empty() ? 0.0f : mGround.back().x1 - 2.0f); }

unsigned Autopilot::SafeTargets(Ahead inFrom, unsigned inTargets, int inStep, int inSteps, float inHorizon, int inJumps) const {
    // The state in locals: the step's sums stay in registers.
    float x = inFrom.x, y = inFrom.y, vx = inFrom.vx, vy = inFrom.vy, v = inFrom.v;
    float gy = inFrom.gy, slope = inFrom.slope, pull = inFrom.pull;
    bool air = inFrom.air, knownHere = inFrom.knownHere;
    unsigned going = inTargets;  // still being followed
    unsigned safe = 0;           // got through
    for (int i = inStep; i < inSteps && x < inHorizon; ++i) {
        if (!air) {
            if (!knownHere && !GroundAt(x, gy, slope, pull)) {
                air = true;
                vx = v;
                vy = 0;
                continue;
            }
            // Below its target a look-ahead opens the throttle, above it brakes: where the targets
            // followed together fall on both sides of the speed, each side goes on alone from here.
            const unsigned above = TargetsAbove(going, v);
            if (above != 0 && above != going) {
                // (The ground under x is known now.)
                const Ahead here{x, y, vx, vy, v, gy, slope, pull, false, true};
                return safe | SafeTargets(here, above, i, inSteps, inHorizon, inJumps) | SafeTargets(here, going & ~above, i, inSteps, inHorizon, inJumps);
            }
            // On the ground the bike keeps its horizontal speed up a ramp (the wheels push it up), so
            // the look-ahead counts speed along x and leaves the ground with the ramp's angle.
            const float drive = above ? (v < kTopSpeed ? kAccel : 0.0f) : -kBrake;
            float a = drive - pull;
            v = std::clamp(v + a * kStep, 0.0f, 19.0f);
            float nx = x + v * kStep;
            float ballisticY = y + v * slope * kStep - 0.5f * 9.81f * kStep * kStep;
            float ny;
            knownHere = GroundAt(nx, ny, slope, pull);
            if (!knownHere || ny < ballisticY - 0.01f) {
                // The ground falls away faster than the bike: it flies.
                air = true;
                float prevY = y;
                x = nx;
                y = ballisticY;
                vx = v;
                vy = (ballisticY - prevY) / kStep;
                knownHere = false;
            } else {
                x = nx;
                y = ny;
                gy = ny;
            }
            if (v < 0.5f && i > 50) going &= ~kMovingTargets;  // stalled on a climb
            if (v < 0.3f && (going & kStopTarget)) {           // braked to a stop on the ground
                safe |= kStopTarget;
                going &= ~kStopTarget;
            }
            if (!going) return safe;
        } else {
            vy -= 9.81f * kStep;
            x += vx * kStep;
            y += vy * kStep;
            // (Only a falling bike lands: no look at the ground on the way up.)
            if (vy < 0 && GroundAt(x, gy, slope, pull) && y <= gy) {
                // Coming down onto the face of a rise (the next kicker) stops a bike dead.
                if (slope > 0.3f && std::atan2(-vy, vx) + std::atan(slope) > 25.0f * kDegToRad) return safe;
                // Landing on the lip of a pit, or just before the edge of one, is too close to call.
                for (const Span &sp : mGround)
                    if (x >= sp.x0 && x <= sp.x1 && (x < sp.x0 + 2.5f || x > sp.x1 - 1.5f) && sp.points.size() > 1) return safe;
                if (HitsDanger(x, gy)) return safe;
                // Landed: what comes next is ridden at a speed chosen then.
                if (inJumps <= 1) return safe | going;
                return safe | SafeAfterLanding(x, gy, vx, going, inJumps - 1);
            }
            if (y < mLowest - 1.5f) return safe;  // down a pit
        }
        if (HitsDanger(x, y)) return safe;
    }
    return safe | going;
}

unsigned Autopilot::SafeAfterLanding(float inX, float inY, float inV, unsigned inTargets, int inJumps) const {
    // The suspension takes the fall; the horizontal speed rides on. A jump is safe when some way on
    // from where it lands is: holding the speed, braking, or going flat out.
    const Ahead from = StartAhead({inX, inY, 0}, {inV, 0, 0}, true);
    const float horizon = Horizon(inX);
    // What comes after a landing is only looked at up to its own next landing, or 3 s on.
    const int steps = inJumps > 1 ? 400 : 150;
    const unsigned held = SafeTargets(from, inTargets, 0, steps, horizon, inJumps);
    if (held == inTargets) return held;
    // Braking and going flat out do not depend on the target held before: one look each serves all.
    bool other = (inTargets & kStopTarget) ? (held & kStopTarget) != 0 : SafeTargets(from, kStopTarget, 0, steps, horizon, inJumps) != 0;
    if (!other)
        other = (inTargets & kFlatOutTarget) ? (held & kFlatOutTarget) != 0 : SafeTargets(from, kFlatOutTarget, 0, steps, horizon, inJumps) != 0;
    return other ? inTargets : held;
}

namespace {
/// The speed picked from the safe ones (a mask of target bits): the widest band of safe speeds wins;
/// full speed when it is in that band, else its middle, so the look-ahead's small errors about the
/// real bike fall inside the band.
float BandSpeed(unsigned inSafe) {
    float bestLo = 0, bestHi = -1, lo = 0, hi = -1;
    for (float t = 19.0f; t >= 5.0f; t -= 1.0f) {
        if (inSafe & TargetBit(t)) {
            if (hi < 0) hi = t;
            lo = t;
            if (hi - lo > bestHi - bestLo) {
                bestLo = lo;
                bestHi = hi;
            }
        } else {
            hi = -1;
        }
    }
    if (bestHi < 0) return 19.0f;  // nothing is safe: go, and hope
    return bestHi >= 19.0f ? 19.0f : std::round((bestLo + bestHi) * 0.5f);
}

// 12 to 19 m/s, looked at first. When they are all safe (the most common case) the pick is full
// speed whatever the slower ones do: the band from 19 down is at least 7 m/s wide, and a band below
// it fits in 5 to 10 m/s, 5 wide at most.
constexpr unsigned kFastTargets = 0xff00u;

/// Whether the slower speeds (5 to 11 m/s, not looked at yet) cannot change the pick from the fast
/// ones' `inSafe`. Only a pick of full speed can be settled: without 19 the band picked could still
/// grow into the slow speeds or be beaten by one there. With 19 safe, if full speed is the pick
/// even with every slow speed safe, it is with any of them: the band from 19 cannot shrink (it
/// reaches the slow speeds only when all fast ones are safe, and then it is too wide to beat), and
/// the bands below it can only be narrower.
bool PickSettled(unsigned inSafe) {
    return (inSafe & TargetBit(19.0f)) && BandSpeed(inSafe | (kMovingTargets & ~kFastTargets)) >= 19.0f;
}
} // namespace

float Autopilot::PlanSpeed(const Vec3 &inPos, const Vec3 &inVel, bool inGrounded) const {
    // Open ground ahead (no pit edge, no obstacle within the look-ahead): full speed, no sums.
    const float ahead = inPos.x + 95.0f;
    bool clear = true;
    for (const Span &sp : mGround)
        if (sp.x1 > inPos.x && sp.x1 < ahead && &sp != &mGround.back()) clear = false;
    for (const Danger &d : mDangers)
        if (d.x1 > inPos.x - 2.0f && d.x0 < ahead) clear = false;
    if (clear) return 19.0f;
    // Every speed from 5 to 19 m/s, looked ahead over the next two landings: the fast ones first, the
    // slow ones only when they could change the pick.
    const Ahead start = StartAhead(inPos, inVel, inGrounded);
    const float horizon = Horizon(inPos.x);
    unsigned safe = SafeTargets(start, kFastTargets, 0, 400, horizon, 2);
    if (!PickSettled(safe)) safe |= SafeTargets(start, kMovingTargets & ~kFastTargets, 0, 400, horizon, 2);
    return BandSpeed(safe);
}

void Autopilot::Update() {
    InputController *in = InputController::Static;
    GameObject *player = mPlayer.Get();
    if (!player) mPlayer = player = FindWithTag("Player");
    bikeController *bike = player ? player->GetComponent<bikeController>() : nullptr;
    Rigidbody *rb = player ? player->GetComponent<Rigidbody>() : nullptr;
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

    // Speed: replanned a few times a second, held with throttle and brake like a thumb would.
    if (!planSpeed) {
        targetSpeed = 19.0f;
    } else if (--mPlanFrames <= 0) {
        targetSpeed = PlanSpeed(pos, vel, frontDown || rearDown);
        // A prop that wants to be met slowly: be down to its speed by its start, braking in time.
        for (const SlowZone &z : mSlowZones) {
            const float brakeRoom = std::max(0.0f, vel.x * vel.x - z.speed * z.speed) / (2.0f * kBrake) + 4.0f;
            if (pos.x > z.x0 - brakeRoom && pos.x < z.x1) targetSpeed = std::min(targetSpeed, z.speed);
        }
        mPlanFrames = 12;
    }
    if (vel.x < targetSpeed - 0.3f)
        mThrottle = 1.0f;
    else if (vel.x > targetSpeed + 0.8f)
        mThrottle = 0.0f;
    float throttle = mThrottle;
    if (!frontDown && !rearDown && rear) {
        // In the air the motor keeps the torque it had (letting go changes nothing), so a held
        // throttle spins the rear wheel up and the landing kicks the bike far faster than it flew.
        // Keep the wheel turning at the speed the bike will land with: brake it when it runs ahead.
        const float rim = rear->rpm() * (2.0f * kPi / 60.0f) * rear->radius;
        throttle = rim > vel.x + 1.5f ? -1.0f : rim < vel.x - 1.5f ? 1.0f : 0.0f;
    }
    float lean = 0.0f;
    float targetPitch = 0.0f;
    if (!frontDown || !rearDown) {
        // In the air (or on one wheel): land along the slope where the bike will come down.
        float landX = pos.x + 2.0f;
        if (!PredictLanding(pos, vel, landX)) landX = pos.x + std::max(2.0f, vel.x * 0.5f);
        float gy, slope = 0;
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
    if (mStuckSeconds > 1.5f) lean = pitch > 0 ? -1.0f : 1.0f;
    // Standing on its tail or nose, throttle would only fire the unsticking push along the bike's own
    // axis and launch it: let go and lean it back over.
    if (std::fabs(pitch) > 70.0f) {
        throttle = 0.0f;
        lean = pitch > 0 ? -1.0f : 1.0f;
    }

    if (pressKeys) {
        if (PersonKeys *keys = PersonKeys::Find()) {
            keys->Hold(KeyCode::UpArrow, throttle > 0.5f);
            keys->Hold(KeyCode::DownArrow, throttle < -0.5f);
            keys->Hold(KeyCode::LeftArrow, lean < 0);
            keys->Hold(KeyCode::RightArrow, lean > 0);
        }
        return;
    }
    in->targetVerticalAxis = throttle;
    in->targetHorizontalAxis = lean;
}
