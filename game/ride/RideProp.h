// RideProp: a piece of track that moves under physics, such as a seesaw plank on its hinge or a bridge
// of planks on joints. It sits on the prop's root object; the bodies, colliders and joints are plain
// engine components on its children, so the bike's wheels and frame meet them like any ground.
//
// Lifecycle: at start it remembers where every body under it stands; at every respawn
// (`OnPlayerRespawn`) it puts them all back there at rest, so a rider set down at a checkpoint meets
// the prop as the level built it, the same way every time (the checker's proof and a replayed ride
// depend on that). Nothing else moves the bodies but physics.
//
// A prop sleeps until the bike is `wakeDistance` metres from the start of its line, and again once
// the bike is a few metres past its end: its bodies and joints leave the physics world and it stands
// drawn at its starting pose, so a level full of props costs the physics step nothing while the
// rider is elsewhere. It wakes from that pose at rest. Both happen in the physics step, from the
// bike's position alone, so a ride replayed step for step wakes them at the same steps.
//
// `rideLine` is the riding surface as a rider reads it from the prop at rest (world x, y, left to
// right); the autopilot takes it for ground. `maxSpeed` (m/s, 0 for none) is the fastest a rider
// should meet it: a seesaw taken fast throws the bike off its raised end before it tips.
#pragma once

#include "game/framework/Sender.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace eng {
class Rigidbody;
}

class RideProp : public eng::Behaviour {
    ENG_COMPONENT(RideProp, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<RideProp> &t);

    std::vector<eng::Vec2> rideLine;
    float maxSpeed = 0.0f;
    float wakeDistance = 10.0f;

    void Start() override;
    void FixedUpdate() override;
    bool awake() const { return mAwake; }
    void OnEnable() override;
    void OnDisable() override;
    void OnPlayerRespawn(const Sender &, const KestEventArgs &);
    /// Every body back at its starting pose, at rest.
    void ResetPose();
    /// FNV-1a over the bits of every body's position, rotation and velocities, in child order.
    uint32_t StateHash() const;
    size_t bodyCount() const { return mBodies.size(); }

private:
    struct Rest {
        eng::Ref<eng::Rigidbody> body;
        eng::Vec3 position;
        eng::Quat rotation;
    };
    void SetAwake(bool inAwake);
    std::vector<Rest> mBodies;
    std::vector<eng::Ref<eng::Component>> mJoints;
    eng::Ref<eng::GameObject> mPlayer;
    bool mStarted = false;
    bool mAwake = true;
};
