/*
 * Records the rest pose of the bodies under a prop, then switches them and their joints in and out
 * of physics as the bike passes. Start() fills the lists that the other methods walk, and
 * FixedUpdate() calls SetAwake() when the bike enters or leaves the prop's range. A respawn goes
 * through ResetPose(), which moves the bodies without switching them off.
 */
#include "game/ride/RideProp.h"

#include "game/framework/KestEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <cstring>

using namespace eng;

ENG_DEFINE_COMPONENT(RideProp)
void RideProp::Reflect(TypeBuilder<RideProp> &t) {
    t.Field("rideLine", &RideProp::rideLine)
        .Field("maxSpeed", &RideProp::maxSpeed)
        .Field("wakeDistance", &RideProp::wakeDistance)
        .Op("ResetPose", &RideProp::ResetPose);
}

void RideProp::Start() {
    std::vector<Rigidbody *> bodies;
    gameObject()->GetComponentsInChildren(bodies);
    mBodies.clear();
    for (Rigidbody *b : bodies) mBodies.push_back({Ref<Rigidbody>(b), b->transform()->position(), b->transform()->rotation()});
    std::vector<Joint *> joints;
    gameObject()->GetComponentsInChildren(joints);
    mJoints.clear();
    for (Joint *j : joints) mJoints.emplace_back(j);
    // Set once the rest poses exist, since ResetPose() does nothing before that. mAwake begins
    // true, so the call below is what first puts the prop to sleep.
    mStarted = true;
    SetAwake(false);
}

void RideProp::FixedUpdate() {
    GameObject *player = mPlayer.Get();
    // Looked up again whenever the reference is empty, so a player that appears later is still
    // found.
    if (!player) mPlayer = player = FindWithTag("Player");
    if (!player || rideLine.empty()) return;
    const float x = player->transform()->position().x;
    // Awake from `wakeDistance` before it until the bike is a few metres past it.
    const bool near = x > rideLine.front().x - wakeDistance && x < rideLine.back().x + 6.0f;
    // With a line from x = 40 to 52 and wakeDistance 10, near holds for 30 < x < 58. Acting only
    // on a change matters: SetAwake() returns the bodies to rest, so calling it each step would
    // pin the prop.
    if (near != mAwake) SetAwake(near);
}

void RideProp::SetAwake(bool inAwake) {
    mAwake = inAwake;
    // Asleep, its bodies are not in the physics world at all (a body held still still costs every
    // step); awake, they are made again where the level built them, at rest, and the joints after
    // them.
    if (!inAwake)
        for (auto &j : mJoints)
            if (Component *c = j.Get()) c->SetEnabled(false);
    // Joints go off before the bodies and come on after them, so an enabled joint never spans
    // bodies being switched. Each body is moved while disabled, so it re-enters physics already at
    // its rest pose.
    for (const Rest &r : mBodies)
        if (Rigidbody *b = r.body.Get()) {
            if (!inAwake) b->SetEnabled(false);
            b->transform()->SetPositionAndRotation(r.position, r.rotation);
            if (inAwake) b->SetEnabled(true);
        }
    if (inAwake)
        for (auto &j : mJoints)
            if (Component *c = j.Get()) c->SetEnabled(true);
}

void RideProp::OnEnable() { KestEvents::OnPlayerRespawn.Subscribe<&RideProp::OnPlayerRespawn>(this); }
void RideProp::OnDisable() { KestEvents::OnPlayerRespawn.Unsubscribe<&RideProp::OnPlayerRespawn>(this); }

void RideProp::OnPlayerRespawn(const Sender &, const KestEventArgs &) { ResetPose(); }

void RideProp::ResetPose() {
    if (!mStarted || !mAwake) return;  // nothing has moved
    for (const Rest &r : mBodies)
        if (Rigidbody *b = r.body.Get()) {
            b->SetPosition(r.position);
            b->SetRotation(r.rotation);
            // Without clearing both velocities the body would leave its rest pose with the motion
            // it had before the respawn.
            b->SetVelocity({});
            b->SetAngularVelocity({});
        }
}

uint32_t RideProp::StateHash() const {
    uint32_t h = 2166136261u;
    for (const Rest &r : mBodies) {
        const Rigidbody *b = r.body.Get();
        if (!b) continue;
        Vec3 p = b->position(), v = b->velocity(), w = b->angularVelocity();
        Quat q = b->rotation();
        // Thirteen floats, 52 bytes per body, hashed as raw bits: 0.0 and -0.0 give different
        // hashes, so equal hashes call for bit-exact replay, not near equality.
        float f[13] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z};
        unsigned char bytes[sizeof(f)];
        std::memcpy(bytes, f, sizeof(f));
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 16777619u;
        }
    }
    return h;
}
