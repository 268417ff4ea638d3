// The ragdoll rider: RagDollDataCopier poses the ragdoll like the animated rider (at start and at
// every respawn), RagDollEnabler holds a freshly shown ragdoll still for three seconds and then lets
// it go.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

#include <vector>

/// One bone pair: a bone of the animated rider and the matching ragdoll bone.
struct JointData {
    static void Reflect(eng::RecordBuilder<JointData> &r);
    eng::Ref<eng::Transform> Target;
    eng::Ref<eng::Transform> ReTarget;
};

class RagDollDataCopier : public Kest {
    ENG_COMPONENT(RagDollDataCopier, Kest)
public:
    static void Reflect(eng::TypeBuilder<RagDollDataCopier> &t);

    std::vector<JointData> bodyParts;
    std::vector<eng::Ref<eng::Transform>> bodyTransform;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetToPose();
    void OnPlayerRespawn(const Sender &sender, const KestEventArgs &args);
};

class RagDollEnabler : public eng::Behaviour {
    ENG_COMPONENT(RagDollEnabler, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<RagDollEnabler> &t);
    void Awake() override;
    void activate();
};
