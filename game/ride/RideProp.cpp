#include "game/ride/RideProp.h"

#include "game/framework/KestEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"

#include <cstring>

using namespace eng;

ENG_DEFINE_COMPONENT(RideProp)
void RideProp::Reflect(TypeBuilder<RideProp> &t) {
    t.Field("rideLine", &RideProp::rideLine).Field("maxSpeed", &RideProp::maxSpeed).Op("ResetPose", &RideProp::ResetPose);
}

void RideProp::Start() {
    std::vector<Rigidbody *> bodies;
    gameObject()->GetComponentsInChildren(bodies);
    mBodies.clear();
    for (Rigidbody *b : bodies) mBodies.push_back({Ref<Rigidbody>(b), b->transform()->position(), b->transform()->rotation()});
    mStarted = true;
}

void RideProp::OnEnable() { KestEvents::OnPlayerRespawn.Subscribe<&RideProp::OnPlayerRespawn>(this); }
void RideProp::OnDisable() { KestEvents::OnPlayerRespawn.Unsubscribe<&RideProp::OnPlayerRespawn>(this); }

void RideProp::OnPlayerRespawn(const Sender &, const KestEventArgs &) { ResetPose(); }

void RideProp::ResetPose() {
    if (!mStarted) return;  // nothing has moved yet
    for (const Rest &r : mBodies)
        if (Rigidbody *b = r.body.Get()) {
            b->SetPosition(r.position);
            b->SetRotation(r.rotation);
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
