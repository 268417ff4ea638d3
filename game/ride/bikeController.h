// bikeController: the rider's motorbike.
//
// One rigid body on two wheel colliders (index 0 front, 1 rear), an animated rider and a ragdoll copy
// of him for crashes. Every physics step it reads the rider input's two axes and turns them into wheel
// torques and brakes, drag, down force, an unsticking push, in-air lean and self-righting, limits the
// speed, animates the visual wheels and suspension, and locks the bike to the x-y plane. Contacts
// crash it into obstacles and fall zones, move its respawn point at checkpoints and finish the level.
//
// States: Idle after waking, Alive from OnGameStart (or a respawn), none while falling after a fall
// zone, GameOver once the fifth respawn is used (it then raises OnGameEnd once and disables itself),
// and GameComplete at the finish, where it disables itself (OnGameComplete). Nothing crashes or
// respawns a completed ride: the finish fires once, calls off a respawn a crash had scheduled, and
// later fall zones and obstacles are ignored.
//
// A bike the player drives for 4 s (throttle or reverse held) that stays put all the while (wedged: a wheel caught in the ground, the
// frame across a lip), or that stands on its tail or nose on the ground for 3 s without getting anywhere, crashes
// like an obstacle hit and respawns at the last checkpoint, so no ride ever needs a restart.
#pragma once

#include "game/framework/Kest.h"
#include "game/ride/PlayerStates.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class Animator;
class Rigidbody;
class WheelCollider;
class Collider;
struct Collision;
} // namespace eng
class CameraController;
class InputController;

class bikeController : public Kest {
    ENG_COMPONENT(bikeController, Kest)
public:
    static void Reflect(eng::TypeBuilder<bikeController> &t);

    PlayerStates playerState = PlayerStates::Idle;
    std::vector<eng::Ref<eng::WheelCollider>> wheelColliders;  // 0 front, 1 rear
    std::vector<eng::Ref<eng::GameObject>> WheelMesh;         // same order
    std::vector<eng::Vec3> teleScopeSuspensionRange;          // 0 full extension, 1 full compression
    eng::Ref<eng::Transform> WorldToLocalDumyTrans;
    eng::Ref<eng::Transform> centerOfMass;
    eng::Ref<eng::Transform> FrontSuspensionTrans;
    eng::Ref<eng::Transform> RearSuspensionTrans;
    eng::Ref<eng::Transform> camTarget;
    eng::Ref<eng::Animator> CharAnimator;
    float horizontal = 0.0f;
    float Vertical = 0.0f;
    /// The input's two axes exactly as the last live physics step read them, before the bike's own
    /// adjustments (a backward lean counts double): what a ride record keeps.
    float readHorizontal = 0.0f, readVertical = 0.0f;
    float MaxMoveVel = 18.0f;
    float MaxRearMoveVel = 5.0f;
    float MaxHeightVelocity = 10.0f;
    eng::Ref<eng::Rigidbody> bikeRigidBody;
    float ForwardSpeed = 60.0f;
    float SpeedMultipler = 3.0f;
    eng::Vec3 pos;
    eng::Quat rot;
    eng::Vec3 bikeVelocity;
    bool isFootDown = false;
    float lastFootTime = 0.0f;
    eng::Ref<CameraController> camScript;
    eng::Ref<eng::Transform> CurrentCheckPoint;
    eng::Ref<eng::GameObject> PlayerObject;
    eng::Ref<eng::GameObject> RagdollObject;
    eng::Ref<InputController> inputScript;
    float stuckTime = 0.0f;
    bool IsGameOver = false;
    float DotProduct = 1.0f;
    bool BikeFilpped = false;
    float localY = 0.0f;
    float backWheelLocalPos = 0.0f;
    eng::Vec3 finalSusPos;
    std::string skin;
    bool isVechileOnground = false;
    bool canDetectFall = true;
    std::vector<eng::Ref<eng::Rigidbody>> ChildRigidBody;
    /// The current crash is a wedged bike taken off (for the ride log); cleared at the respawn.
    bool wedgedCrash = false;
    /// Shields from the item store's power packs: each smashes the next obstacle the bike hits out of
    /// the way (hidden until the next respawn puts it back) instead of crashing the rider.
    int obstacleShields = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision &inCollision) override;
    void OnCollisionStay(const eng::Collision &inCollision) override;
    void OnCollisionExit(const eng::Collision &inCollision) override;
    void OnTriggerEnter(eng::Collider *inOther) override;

    /// Scheduled by name after a crash: back to the last checkpoint, upright and at rest.
    void RespawnAtCheckPoint();

    // Hub handlers.
    void OnGameStart(const Sender &sender, const KestEventArgs &args);
    void OnPlayerRespawn(const Sender &sender, const KestEventArgs &args);
    void OnGameComplete(const Sender &sender, const KestEventArgs &args);
    void OnGameEnd(const Sender &sender, const KestEventArgs &args);

    eng::WheelCollider *FrontWheel() const;
    eng::WheelCollider *RearWheel() const;
    /// Motor off and the brakes of a bike at rest on both wheels (the level controller stops a
    /// finished bike with it).
    void HoldStill();

private:
    void AliveStep();
    void definiteSpeedChanges(const eng::Vec3 &inVelocity);
    void UpdateWheelVisuals();
    bool Grounded(int inWheel) const;
    void SetBothTorques(float inMotor);
    void WatchForWedging(const eng::Vec3 &inPosition, float inDt);
    void WatchTyresOnObstacles();
    /// The rider comes off: sounds, tumbling bike, ragdoll, respawn in 2 s.
    void Crash();

    eng::Vec3 mWedgeAnchor;
    bool mWedgeAnchored = false;
    float mWedgedFor = 0.0f;
    eng::Vec3 mStoodUpAt;
    float mStoodUpFor = 0.0f;
};
