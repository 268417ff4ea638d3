#include "game/ride/bikeController.h"

#include "game/audio/SoundController.h"
#include "game/framework/Extensions.h"
#include "game/framework/KestEvents.h"
#include "game/ride/CameraController.h"
#include "game/ride/InputController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <cmath>

using namespace eng;

namespace eng {
template <> struct EnumNames<PlayerStates> {
    static std::span<const std::pair<const char *, PlayerStates>> Get() {
        static const std::pair<const char *, PlayerStates> k[] = {{"Idle", PlayerStates::Idle},
                                                                  {"Alive", PlayerStates::Alive},
                                                                  {"GameOver", PlayerStates::GameOver},
                                                                  {"GameComplete", PlayerStates::GameComplete},
                                                                  {"none", PlayerStates::none}};
        return k;
    }
};
} // namespace eng

namespace {
// The constraint mask while riding: freeze position z, rotation y and rotation z.
constexpr int kRideConstraints = 104;
// Heights of the wheel centres in the bike model's local units (suspension animation).
constexpr float kRearTop = 0.5570266f, kRearBottom = 0.3569999f;
constexpr float kFrontLow = 0.288f, kFrontHigh = 0.5570255f;
// Wedged: the player drives (throttle or reverse held) for this long in all while the bike stays
// within this many metres of where it stood. Long enough to rock a bike free by hand first; with
// the throttle held, sooner than the 5 s of standing still after which the difficulty probe calls
// a ride stuck.
constexpr float kStuckRadius = 0.5f, kStuckSeconds = 4.0f;
// Pitched more than 60 degrees up or down the bike stands on its tail or nose.
constexpr float kOnEndSine = 0.866f;
// Stood up: pitched more than 45 degrees, staying within this many metres of one spot for this long.
constexpr float kStoodUpSine = 0.707f, kStoodUpRadius = 2.0f, kStoodUpSeconds = 3.0f;
} // namespace

ENG_DEFINE_COMPONENT(bikeController)

void bikeController::Reflect(TypeBuilder<bikeController> &t) {
    t.Field("playerState", &bikeController::playerState)
        .Field("wheelColliders", &bikeController::wheelColliders)
        .Field("WheelMesh", &bikeController::WheelMesh)
        .Field("teleScopeSuspensionRange", &bikeController::teleScopeSuspensionRange).Range(-100, 100)
        .Field("WorldToLocalDumyTrans", &bikeController::WorldToLocalDumyTrans)
        .Field("centerOfMass", &bikeController::centerOfMass)
        .Field("FrontSuspensionTrans", &bikeController::FrontSuspensionTrans)
        .Field("RearSuspensionTrans", &bikeController::RearSuspensionTrans)
        .Field("camTarget", &bikeController::camTarget)
        .Field("CharAnimator", &bikeController::CharAnimator)
        // Speeds (m/s) and the torque factors the bike's physics step works with.
        .Field("MaxMoveVel", &bikeController::MaxMoveVel).Range(0, 1e3)
        .Field("MaxRearMoveVel", &bikeController::MaxRearMoveVel).Range(0, 1e3)
        .Field("MaxHeightVelocity", &bikeController::MaxHeightVelocity).Range(0, 1e3)
        .Field("ForwardSpeed", &bikeController::ForwardSpeed).Range(0, 1e4)
        .Field("SpeedMultipler", &bikeController::SpeedMultipler).Range(0, 100)
        .Field("PlayerObject", &bikeController::PlayerObject)
        .Field("RagdollObject", &bikeController::RagdollObject)
        .Field("skin", &bikeController::skin)
        .Field("canDetectFall", &bikeController::canDetectFall)
        .Op("RespawnAtCheckPoint", &bikeController::RespawnAtCheckPoint);
}

WheelCollider *bikeController::FrontWheel() const { return wheelColliders.size() > 0 ? wheelColliders[0].Get() : nullptr; }
WheelCollider *bikeController::RearWheel() const { return wheelColliders.size() > 1 ? wheelColliders[1].Get() : nullptr; }

bool bikeController::Grounded(int inWheel) const {
    WheelCollider *w = inWheel == 0 ? FrontWheel() : RearWheel();
    return w && w->isGrounded();
}

void bikeController::SetBothTorques(float inMotor) {
    for (auto &w : wheelColliders)
        if (WheelCollider *c = w.Get()) c->SetMotorTorque(inMotor);
}

void bikeController::HoldStill() {
    SetBothTorques(0);
    Rigidbody *rb = bikeRigidBody.Get();
    const float mass = rb ? rb->mass : 0.0f;
    if (WheelCollider *f = FrontWheel()) f->SetBrakeTorque(mass * 2200.0f);
    if (WheelCollider *r = RearWheel()) r->SetBrakeTorque(mass * 1200.0f);
}

// --- lifecycle -------------------------------------------------------------------------------------

void bikeController::Awake() {
    if (GameObject *p = PlayerObject.Get()) p->SetActive(true);
    if (GameObject *r = RagdollObject.Get()) r->SetActive(false);
    playerState = PlayerStates::Idle;
    if (GameObject *spawn = FindWithTag("StartSpawnPoint")) CurrentCheckPoint = spawn->transform();
    Kest::RetryCountLeft = 0;
}

void bikeController::Start() {
    camScript = FindObjectOfType<CameraController>();
    if (CameraController *c = camScript.Get()) c->target = camTarget;
    bikeRigidBody = GetComponent<Rigidbody>();
    IsGameOver = false;
    inputScript = FindObjectOfType<InputController>();
    PlayLoopSpound("EngineSound");
}

void bikeController::OnEnable() {
    Kest::OnEnable();
    KestEvents::OnGameStart.Subscribe<&bikeController::OnGameStart>(this);
    KestEvents::OnPlayerRespawn.Subscribe<&bikeController::OnPlayerRespawn>(this);
    KestEvents::OnGameComplete.Subscribe<&bikeController::OnGameComplete>(this);
    KestEvents::OnGameEnd.Subscribe<&bikeController::OnGameEnd>(this);
}

void bikeController::OnDisable() {
    Kest::OnDisable();
    KestEvents::OnGameStart.Unsubscribe<&bikeController::OnGameStart>(this);
    KestEvents::OnPlayerRespawn.Unsubscribe<&bikeController::OnPlayerRespawn>(this);
    KestEvents::OnGameComplete.Unsubscribe<&bikeController::OnGameComplete>(this);
    KestEvents::OnGameEnd.Unsubscribe<&bikeController::OnGameEnd>(this);
}

void bikeController::Update() {
    Vertical = Clamp(Vertical, -1.0f, 1.0f);
    if (CameraController *c = camScript.Get()) c->UpdateCam();
}

// --- hub handlers ----------------------------------------------------------------------------------

void bikeController::OnGameStart(const Sender &, const KestEventArgs &) { playerState = PlayerStates::Alive; }

void bikeController::OnPlayerRespawn(const Sender &, const KestEventArgs &) {
    if (Rigidbody *rb = bikeRigidBody.Get()) rb->SetConstraints(kRideConstraints);
    playerState = PlayerStates::Alive;
    Kest::RetryCountLeft += 1;
}

void bikeController::OnGameComplete(const Sender &, const KestEventArgs &) {
    SetEnabled(false);
    // No more steps set the wheels: without this the last throttle's torque drove the bike on past
    // the finish once the level controller had stopped it. It rolls on freely for its second; the
    // level controller then stops it and puts the brakes on (HoldStill).
    SetBothTorques(0);
}

void bikeController::OnGameEnd(const Sender &, const KestEventArgs &) {
    SetEnabled(false);
    if (Rigidbody *rb = bikeRigidBody.Get()) rb->SetVelocity({0, 0, 0});
}

// --- physics step ----------------------------------------------------------------------------------

void bikeController::FixedUpdate() {
    if (Kest::RetryCountLeft >= Kest::TotalRetryCount) playerState = PlayerStates::GameOver;
    if (playerState == PlayerStates::GameOver) {
        IsGameOver = true;
        if (KestEvents::OnGameEnd.HasSubscribers()) KestEvents::OnGameEnd.Raise();
        PlayerSingleShotSound("GameOver");
    } else if (playerState == PlayerStates::Alive) {
        DotProduct = Dot(Vec3::Right(), thisTrans()->forward());
        BikeFilpped = DotProduct < 0.2f;
        AliveStep();
        if (BikeFilpped && (Grounded(0) || Grounded(1))) BikeFilpped = false;
    }
}

void bikeController::AliveStep() {
    Rigidbody *rb = bikeRigidBody.Get();
    WheelCollider *front = FrontWheel();
    WheelCollider *rear = RearWheel();
    if (!rb || !front || !rear) return;
    const float dt = Time::deltaTime();

    // 1-2. Centre of mass, velocity and the input axes.
    if (Transform *com = centerOfMass.Get()) rb->SetCenterOfMass(com->localPosition());
    bikeVelocity = rb->velocity();
    if (InputController *in = inputScript.Get()) {
        horizontal = readHorizontal = in->horizontalAxis;
        Vertical = readVertical = in->VerticalAxis;
    }

    // 3-4. Rider pose and engine note.
    if (Animator *a = CharAnimator.Get()) {
        a->SetFloat("posex", horizontal);
        a->SetFloat("posey", Vertical);
    }
    if (AudioSource *engine = SoundController::engineSound.Get()) engine->SetPitch(Vertical > 0 ? 1.4f : 1.0f);

    // 5. Throttle and brakes.
    const bool frontGrounded = front->isGrounded();
    const bool rearGrounded = rear->isGrounded();
    if (Vertical != 0.0f) {
        front->SetBrakeTorque(0);
        rear->SetBrakeTorque(0);
        SetBothTorques(SpeedMultipler * Vertical * ForwardSpeed);
        rb->SetDrag(0);
        rb->SetAngularDrag(3);
    } else if (frontGrounded) {
        SetBothTorques(0);
        front->SetBrakeTorque(rb->mass * 2200.0f);
        rear->SetBrakeTorque(rb->mass * 1200.0f);
    }

    // 6. Front wheel in the air: no drag, loose rotation.
    if (rb->drag != 0.0f && !frontGrounded) {
        rb->SetDrag(0);
        rb->SetAngularDrag(0.1f);
    }

    // 7. Foot down at a standstill.
    const float speed = bikeVelocity.Length();
    const float now = Time::timeSinceLevelLoad();
    if (frontGrounded && !isFootDown && speed < 1.0f && now - lastFootTime > 1.0f) {
        if (Animator *a = CharAnimator.Get()) a->SetTrigger("FootDown");
        lastFootTime = now;
        isFootDown = true;
    }
    if (isFootDown && speed > 2.0f) isFootDown = false;

    // 8. In-air lean: a degree of pitch per step forward, two back, about the bike's own axle. Added
    // to Euler angles read back from the rotation, a lean through a loop (pitch past 90 degrees, where
    // those angles fold over) turned the bike out of its plane, and it landed yawed, its tyres
    // braking it sideways to a crawl.
    if (!rearGrounded) {
        if (horizontal < 0) horizontal *= 2.0f;
        rb->SetRotation(rb->rotation() * Quat::AngleAxis(horizontal, Vec3::Right()));
    }

    // 9. Self-righting toward upright, facing +x, while leaning with a wheel off the ground.
    if (horizontal != 0.0f && (!frontGrounded || !rearGrounded))
        rb->SetRotation(Slerp(rb->rotation(), Quat::Euler(0, 90, 0), dt));

    // 10. Down force on the front wheel while the rear one grips.
    if (rearGrounded) {
        Vec3 frontPos;
        Quat frontRot;
        front->GetWorldPose(frontPos, frontRot);
        rb->AddForceAtPosition({0, -220.0f * SpeedMultipler, 0}, frontPos);
    }

    // 11. Unsticking: throttle held without forward motion pushes the bike every 0.3 s, while the bike
    // touches something and is not standing on its tail or nose. In the air nothing holds it back,
    // and a bike flying or wheelieing nose up (x speed below 1) was pushed along its own axis again
    // and again, ten metres up or into the sky for good.
    const bool touching = isVechileOnground || frontGrounded || rearGrounded;
    const bool onEnd = std::fabs(thisTrans()->forward().y) > kOnEndSine;
    if (Vertical > 0 && bikeVelocity.x < 1.0f && touching && !onEnd) {
        stuckTime += dt;
        if (stuckTime > 0.3f) {
            rb->AddForce(thisTrans()->forward() * SpeedMultipler * 15000.0f);
            stuckTime = 0;
        }
    }

    // 12. Speed limits on the velocity read at the start of the step.
    const Vec3 v = bikeVelocity;
    if (v.x < -MaxRearMoveVel)
        rb->SetVelocity({-MaxRearMoveVel, v.y, 0});
    else if (v.x > MaxMoveVel)
        rb->SetVelocity({MaxMoveVel, v.y, 0});
    if (v.y > MaxHeightVelocity) rb->SetVelocity({v.x, MaxHeightVelocity, 0});

    // 13-15.
    definiteSpeedChanges(v);
    UpdateWheelVisuals();
    Vec3 p = rb->position();
    rb->SetPosition({p.x, p.y, 0});

    WatchForWedging(p, dt);
    WatchTyresOnObstacles();
}

void bikeController::WatchTyresOnObstacles() {
    // The tyre may stand on an obstacle's top (a wheel touching down on a crate rides over it, as it
    // always has), but one pressed against an obstacle's face (a bike pitched up riding the tyre up
    // a board) has hit it as surely as the frame would.
    if (!canDetectFall) return;
    for (auto &w : wheelColliders) {
        WheelCollider *c = w.Get();
        WheelHit hit;
        if (!c || !c->GetGroundHit(hit) || hit.normal.y > 0.7f) continue;
        Collider *ground = c->groundCollider();
        if (!ground || ground->gameObject()->tag().find("Obstacle") == std::string::npos) continue;
        ground->SetEnabled(false);
        Crash();
        return;
    }
}

void bikeController::WatchForWedging(const Vec3 &inPosition, float inDt) {
    // However it got there (a wheel caught in the ground, the frame across a lip), a bike the player
    // cannot drive out must not cost him the ride: it counts as a crash and he goes on from the last
    // checkpoint. Waiting without touching the throttle is not being stuck.
    if (!canDetectFall) {
        mWedgeAnchored = false;
        mStoodUpFor = 0;
        return;
    }
    // A bike stood up on its nose or tail against the ground is not waiting either: looped out at
    // the foot of a slope (or nosed over off one) it can rock and bounce there for good, with the
    // rider on it, whatever keys he presses. Three seconds of that without getting a couple of
    // metres anywhere is a crash too (in the air, three seconds take a bike much further).
    if (std::fabs(thisTrans()->forward().y) < kStoodUpSine || (inPosition - mStoodUpAt).Length() > kStoodUpRadius) {
        mStoodUpAt = inPosition;
        mStoodUpFor = 0;
    } else {
        mStoodUpFor += inDt;
        if (mStoodUpFor > kStoodUpSeconds) {
            wedgedCrash = true;
            Crash();
            return;
        }
    }
    if (!mWedgeAnchored || (inPosition - mWedgeAnchor).Length() > kStuckRadius) {
        mWedgeAnchor = inPosition;
        mWedgeAnchored = true;
        mWedgedFor = 0;
        return;
    }
    // Only the time spent trying counts: a rider waiting a while and then pulling away is fine.
    if (Vertical != 0.0f) mWedgedFor += inDt;
    if (mWedgedFor > kStuckSeconds) {
        wedgedCrash = true;
        Crash();
    }
}

void bikeController::Crash() {
    Rigidbody *rb = bikeRigidBody.Get();
    PlayerSingleShotSound("ObstacleHit");
    PlayerSingleShotSound("PlayerDeath");
    if (rb) rb->SetConstraints(0);
    if (GameObject *p = PlayerObject.Get()) p->SetActive(false);
    if (GameObject *r = RagdollObject.Get()) r->SetActive(true);
    canDetectFall = false;
    Invoke("RespawnAtCheckPoint", 2.0f);
}

void bikeController::definiteSpeedChanges(const Vec3 &inVelocity) {
    Rigidbody *rb = bikeRigidBody.Get();
    const bool disagree = (Vertical > 0 && inVelocity.x < 0) || (Vertical < 0 && inVelocity.x > 0);
    if (disagree || (Vertical == 0.0f && Grounded(1)))
        rb->AddForce(thisTrans()->right() * SpeedMultipler * Vertical * 100.0f);
}

void bikeController::UpdateWheelVisuals() {
    if (bikeVelocity.Length() < 1.0f) return;
    Transform *dummy = WorldToLocalDumyTrans.Get();
    WheelCollider *front = FrontWheel();
    WheelCollider *rear = RearWheel();
    // Rear: wheel spin, then the swing arm angle from the wheel's height in the bike's frame.
    rear->GetWorldPose(pos, rot);
    if (WheelMesh.size() > 1)
        if (GameObject *m = WheelMesh[1].Get()) m->transform()->SetRotation(rot);
    if (dummy) {
        dummy->SetPosition(pos);
        backWheelLocalPos = dummy->localPosition().y;
    }
    if (Transform *arm = RearSuspensionTrans.Get())
        arm->SetLocalEulerAngles({Extensions::Remap(backWheelLocalPos, kRearTop, kRearBottom, -2.0f, -8.39f, true), 0, 0});
    // Front: the fork slider between its two end points.
    front->GetWorldPose(pos, rot);
    if (dummy) {
        dummy->SetPosition(pos);
        localY = dummy->localPosition().y;
    }
    float t = Clamp01(Extensions::Remap(localY, kFrontLow, kFrontHigh, 1.0f, 0.0f, true));
    if (teleScopeSuspensionRange.size() >= 2) {
        finalSusPos = Lerp(teleScopeSuspensionRange[0], teleScopeSuspensionRange[1], t);
        if (Transform *fork = FrontSuspensionTrans.Get()) fork->SetLocalPosition(finalSusPos);
    }
    front->GetWorldPose(pos, rot);
    if (!WheelMesh.empty())
        if (GameObject *m = WheelMesh[0].Get()) m->transform()->SetRotation(rot);
}

// --- contacts --------------------------------------------------------------------------------------

void bikeController::OnCollisionEnter(const Collision &inCollision) {
    isVechileOnground = true;
    GameObject *other = inCollision.gameObject;
    if (!other || other->tag().find("Obstacle") == std::string::npos || !canDetectFall) return;
    // A finished ride is over: the bike hears contacts while disabled, and crashing it now would
    // respawn it after the finish.
    if (playerState == PlayerStates::GameComplete) return;
    if (inCollision.collider) inCollision.collider->SetEnabled(false);
    if (obstacleShields > 0 && playerState == PlayerStates::Alive) {
        --obstacleShields;
        other->SetActive(false);
        return;
    }
    Crash();
}

void bikeController::OnCollisionStay(const Collision &) { isVechileOnground = true; }
void bikeController::OnCollisionExit(const Collision &) { isVechileOnground = false; }

void bikeController::OnTriggerEnter(Collider *inOther) {
    if (!inOther) return;
    GameObject *zone = inOther->gameObject();
    const bool finished = playerState == PlayerStates::GameComplete;
    // Fall zone (not after the finish: the run-out past the gate may end over the catch-all zone).
    if (zone->tag().find("Fall") != std::string::npos && canDetectFall && !finished) {
        canDetectFall = false;
        Invoke("RespawnAtCheckPoint", 3.0f);
        if (CameraController *c = camScript.Get()) c->followPlayer = followplayerState::Stop;
        Rigidbody *rb = bikeRigidBody.Get();
        if (rb) rb->SetVelocity({0, 0, 0});
        if (GameObject *p = PlayerObject.Get()) p->SetActive(false);
        if (GameObject *r = RagdollObject.Get()) r->SetActive(true);
        if (rb) {
            rb->SetConstraints(0);
            rb->AddExplosionForce(1000.0f, thisTrans()->position(), 20.0f, 0.2f);
        }
        playerState = PlayerStates::none;
        if (GameObject *r = RagdollObject.Get()) r->transform()->SetParent(nullptr);
    }
    // Checkpoint: its first child is the respawn point. The last one touched wins.
    if (zone->name().find("CheckPoint") != std::string::npos && zone->transform()->childCount() > 0)
        CurrentCheckPoint = zone->transform()->GetChild(0);
    // Finish: fires once. The trigger switches itself off, but when the bike's frame and rider both
    // enter it in one physics step both entries are already on their way, so the state says it too.
    // A respawn scheduled by a crash just before the gate is called off: the ride is over.
    if (zone->name().find("LevelComplete") != std::string::npos && !finished) {
        playerState = PlayerStates::GameComplete;
        CancelInvoke("RespawnAtCheckPoint");
        PlayerSingleShotSound("GameComplete");
        inOther->SetEnabled(false);
        if (KestEvents::OnGameComplete.HasSubscribers()) KestEvents::OnGameComplete.Raise();
    }
}

void bikeController::RespawnAtCheckPoint() {
    if (IsGameOver || playerState == PlayerStates::GameComplete) return;
    canDetectFall = true;
    wedgedCrash = false;
    if (KestEvents::OnPlayerRespawn.HasSubscribers()) KestEvents::OnPlayerRespawn.Raise();
    Rigidbody *rb = bikeRigidBody.Get();
    if (GameObject *r = RagdollObject.Get()) r->transform()->SetParent(thisTrans());
    playerState = PlayerStates::Alive;
    if (rb) rb->SetConstraints(kRideConstraints);
    if (CameraController *c = camScript.Get()) c->followPlayer = followplayerState::Follow;
    if (GameObject *p = PlayerObject.Get()) p->SetActive(true);
    if (GameObject *r = RagdollObject.Get()) r->SetActive(false);
    if (Transform *cp = CurrentCheckPoint.Get()) {
        if (rb) {
            rb->SetPosition(cp->position());
            rb->SetRotation(Quat::Euler(0, 90, 0));
        } else {
            thisTrans()->SetPositionAndRotation(cp->position(), Quat::Euler(0, 90, 0));
        }
    }
    ChildRigidBody.clear();
    std::vector<Rigidbody *> bodies;
    gameObject()->GetComponentsInChildren(bodies);
    for (Rigidbody *b : bodies) {
        ChildRigidBody.emplace_back(b);
        b->SetVelocity({0, 0, 0});
    }
    if (rb) {
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    }
    horizontal = Vertical = 0;
    for (auto &w : wheelColliders)
        if (WheelCollider *c = w.Get()) {
            c->SetMotorTorque(0);
            c->SetBrakeTorque(rb ? rb->mass * 2200.0f : 0.0f);
        }
}
