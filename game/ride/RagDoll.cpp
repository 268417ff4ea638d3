/*
 * Matches the ragdoll to the animated rider and keeps its bodies frozen until a timer releases
 * them. The copier subscribes to OnPlayerRespawn while enabled and copies world poses through
 * SetToPose(), also run by Start(). The enabler works apart from it, on the rigidbodies under its
 * own object, and shares no state with it.
 */
#include "game/ride/RagDoll.h"

#include "game/framework/KestEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"

using namespace eng;

void JointData::Reflect(RecordBuilder<JointData> &r) { r.Field("Target", &JointData::Target).Field("ReTarget", &JointData::ReTarget); }

ENG_DEFINE_COMPONENT(RagDollDataCopier)
void RagDollDataCopier::Reflect(TypeBuilder<RagDollDataCopier> &t) {
    t.Field("bodyParts", &RagDollDataCopier::bodyParts)
        .Field("bodyTransform", &RagDollDataCopier::bodyTransform)
        .Op("SetToPose", &RagDollDataCopier::SetToPose);
}

void RagDollDataCopier::Start() { SetToPose(); }

void RagDollDataCopier::OnEnable() {
    Kest::OnEnable();
    KestEvents::OnPlayerRespawn.Subscribe<&RagDollDataCopier::OnPlayerRespawn>(this);
}

void RagDollDataCopier::OnDisable() {
    Kest::OnDisable();
    KestEvents::OnPlayerRespawn.Unsubscribe<&RagDollDataCopier::OnPlayerRespawn>(this);
}

void RagDollDataCopier::OnPlayerRespawn(const Sender &, const KestEventArgs &) { SetToPose(); }

void RagDollDataCopier::SetToPose() {
    // Where ragdoll bones are nested, list parents before children: moving a parent afterwards
    // would carry along a child already placed. A pair with either end missing is skipped.
    for (const JointData &j : bodyParts) {
        Transform *from = j.Target.Get();
        Transform *to = j.ReTarget.Get();
        if (from && to) to->SetPositionAndRotation(from->position(), from->rotation());
    }
}

ENG_DEFINE_COMPONENT(RagDollEnabler)
void RagDollEnabler::Reflect(TypeBuilder<RagDollEnabler> &t) { t.Op("activate", &RagDollEnabler::activate); }

void RagDollEnabler::Awake() {
    std::vector<Rigidbody *> bodies;
    gameObject()->GetComponentsInChildren(bodies, true);
    for (Rigidbody *b : bodies) {
        b->SetDetectCollisions(false);
        b->detectCollisions = false;
        // 126 holds the body until activate() clears the mask with 0. Collision detection, turned
        // off above, is not touched there.
        b->SetConstraints(126);
    }
    Invoke("activate", 3.0f);
}

void RagDollEnabler::activate() {
    std::vector<Rigidbody *> bodies;
    gameObject()->GetComponentsInChildren(bodies, true);
    for (Rigidbody *b : bodies) b->SetConstraints(0);
}
