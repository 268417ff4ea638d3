/*
 * Holds three independent camera behaviours. CameraController trails a target at an offset and
 * switches between following and stopped, driven by the stop height and by ride events; its own
 * LateUpdate moves it only once the ride is complete, and before that UpdateCam has to be called
 * from elsewhere. CameraFollowRotate places itself relative to the player each frame, and
 * camerarotate turns mouse movement and recoil into a limited pitch.
 */
#include "game/ride/CameraController.h"

#include "game/framework/KestEvents.h"
#include "game/ride/InputController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace eng;

ENG_DEFINE_COMPONENT(CameraController)
void CameraController::Reflect(TypeBuilder<CameraController> &t) {
    t.Field("offset", &CameraController::offset)
        .Field("followPlayer", &CameraController::followPlayer)
        .Field("target", &CameraController::target)
        .Field("HeightToStop", &CameraController::HeightToStop)
        .Field("backRotation", &CameraController::backRotation)
        .Field("FrontRotation", &CameraController::FrontRotation)
        .Field("IdleRotation", &CameraController::IdleRotation)
        .Op("UpdateCam", &CameraController::UpdateCam);
}

void CameraController::Start() {
    inputControl = FindObjectOfType<InputController>();
    followPlayer = followplayerState::Follow;
    thisTrans()->SetLocalEulerAngles({0, 34, 0});
}

void CameraController::OnValidate() {
    if (transform()) transform()->SetLocalEulerAngles({0, 34, 0});
}

// Subscriptions are paired with OnDisable, so a disabled camera gets no events and enabling it
// again does not subscribe it twice.
void CameraController::OnEnable() {
    Kest::OnEnable();
    KestEvents::OnPlayerRespawn.Subscribe<&CameraController::OnPlayerRespawn>(this);
    KestEvents::OnGameComplete.Subscribe<&CameraController::OnGameComplete>(this);
}

void CameraController::OnDisable() {
    Kest::OnDisable();
    KestEvents::OnPlayerRespawn.Unsubscribe<&CameraController::OnPlayerRespawn>(this);
    KestEvents::OnGameComplete.Unsubscribe<&CameraController::OnGameComplete>(this);
}

// Apart from Start, this is the way back from Stop to Follow. It does not clear mRideComplete.
void CameraController::OnPlayerRespawn(const Sender &, const KestEventArgs &) { followPlayer = followplayerState::Follow; }
void CameraController::OnGameComplete(const Sender &, const KestEventArgs &) { mRideComplete = true; }

void CameraController::LateUpdate() {
    if (mRideComplete) UpdateCam();
}

void CameraController::UpdateCam() {
    Transform *t = target.Get();
    if (!t) return;
    Transform *self = thisTrans();
    if (followPlayer == followplayerState::Follow) {
        Vec3 tp = t->position();
        // Only the height is smoothed; x and z follow exactly. The factor reaches 1 at frames of
        // 0.01 s or longer, so at 60 frames a second the height snaps to the target, while at 200
        // a second each frame closes half the gap.
        followY += (tp.y + offset.y - followY) * Clamp01(Time::deltaTime() * 100.0f);
        self->SetPosition({tp.x + offset.x, followY, tp.z + offset.z});
        // The stop height is tested where the camera follows to, not where it was: after a respawn it
        // still stands where the fall left it, and testing that stopped it again for good.
        if (self->position().y < HeightToStop) followPlayer = followplayerState::Stop;
        // The view widens with the target's height, from 55 degrees at 0 or below to 70 at 15 or
        // above; a height of 7.5 gives 62.5.
        if (Camera *cam = Camera::main()) cam->fieldOfView = 55.0f + 15.0f * Clamp01(tp.y / 15.0f);
        float throttle = 0.0f;
        // After the ride is complete throttle stays 0, so the camera settles on IdleRotation
        // whatever the input says.
        if (InputController *in = inputControl.Get(); in && !mRideComplete) throttle = in->VerticalAxis;
        // Values from -0.1 to 0.1 count as idle, which keeps slight input from swinging the
        // camera.
        rotAngle = throttle < -0.1f ? backRotation : throttle > 0.1f ? FrontRotation : IdleRotation;
        // Turns by a share of the remaining angle, about 8 percent per frame at 60 frames a
        // second, so the swing slows as it arrives.
        self->SetLocalRotation(Slerp(self->localRotation(), Quat::Euler(0, rotAngle, 0), Time::deltaTime() * 5.0f));
    }
    // Stopped, it stays where it is until OnPlayerRespawn. Going back to following while it is above
    // the stop height (as a fall zone leaves it, on the lip) followed the falling rider metres down
    // into the pit.
}

// --- CameraFollowRotate ----------------------------------------------------------------------------

ENG_DEFINE_COMPONENT(CameraFollowRotate)
void CameraFollowRotate::Reflect(TypeBuilder<CameraFollowRotate> &t) {
    t.Field("speed", &CameraFollowRotate::speed)
        .Field("right_obj", &CameraFollowRotate::right_obj)
        .Field("left_obj", &CameraFollowRotate::left_obj)
        .Field("cam_obj", &CameraFollowRotate::cam_obj)
        .Field("target", &CameraFollowRotate::target)
        .Field("offsetPosition", &CameraFollowRotate::offsetPosition)
        .Field("offsetPositionSpace", &CameraFollowRotate::offsetPositionSpace)
        .Field("lookAt", &CameraFollowRotate::lookAt)
        .Op("change_direction", &CameraFollowRotate::change_direction);
}

void CameraFollowRotate::Start() {
    // A tagged player replaces the target set in the scene; without one the scene's target is
    // kept.
    if (GameObject *p = FindWithTag("Player")) target = p->transform();
    change_direction(-1);
}

void CameraFollowRotate::LateUpdate() {
    Transform *t = target.Get();
    if (!t) return;
    // In Self space the offset goes through the target's transform and so turns with it; otherwise
    // it is added along the world axes.
    if (offsetPositionSpace == OffsetSpace::Self)
        transform()->SetPosition(t->TransformPoint(offsetPosition));
    else
        transform()->SetPosition(t->position() + offsetPosition);
    // Done after the move, because the direction to the target depends on the new position.
    if (lookAt) transform()->LookAt(t->position());
}

// Takes 1 for left_obj and -1 for right_obj; other values do nothing. Each call moves cam_obj only
// one step of the way, so arriving takes repeated calls: a speed of 2 at 0.02 s per frame covers 4
// percent of the distance.
void CameraFollowRotate::change_direction(int i) {
    GameObject *cam = cam_obj.Get();
    GameObject *to = i == 1 ? left_obj.Get() : i == -1 ? right_obj.Get() : nullptr;
    if (!cam || !to) return;
    float f = Clamp01(speed * Time::deltaTime());
    cam->transform()->SetPosition(Lerp(cam->transform()->position(), to->transform()->position(), f));
}

// --- camerarotate ----------------------------------------------------------------------------------

ENG_DEFINE_COMPONENT(camerarotate)
void camerarotate::Reflect(TypeBuilder<camerarotate> &t) {
    t.Field("sensitivityY", &camerarotate::sensitivityY)
        .Field("minimumY", &camerarotate::minimumY)
        .Field("maximumY", &camerarotate::maximumY)
        .Field("rotationY", &camerarotate::rotationY)
        .Field("aimSens", &camerarotate::aimSens)
        .Field("normalSens", &camerarotate::normalSens)
        .Field("speed", &camerarotate::speed)
        .Field("smooth", &camerarotate::smooth)
        .Op("dorecoil", &camerarotate::dorecoil);
}

void camerarotate::Update() {
    float sensitivity = Input::GetButton("Aim") ? aimSens : normalSens;
    rotationY += Input::GetAxis("Mouse Y") * sensitivity * smooth * Time::deltaTime() * speed;
    // The accumulated angle itself is clamped, not just the result, so pushing past a limit builds
    // up no excess that would have to be undone before the view turns back.
    rotationY = Clamp(rotationY, minimumY, maximumY);
    Vec3 e = transform()->localEulerAngles();
    // Yaw is read back and kept, so whatever else turns this object sideways still works, while
    // roll is forced to 0.
    transform()->SetLocalEulerAngles({-rotationY, e.y, 0});
}

// Adds to the same angle the mouse drives, so the kick shows at the next Update and is clamped
// there. A recoil of 5 at 0.02 s per frame adds 2 degrees.
void camerarotate::dorecoil(float recoil) { rotationY += Time::deltaTime() * recoil * 20.0f; }
