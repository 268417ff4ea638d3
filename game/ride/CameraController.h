// CameraController: the side-on chase camera of a ride. The bike hands it its follow point and calls
// UpdateCam every frame (so the camera moves only while the bike behaviour runs). It tracks the
// point's x and z directly and its height smoothed, widens its view as the bike climbs, turns toward
// the direction of travel by the throttle, and stops when it sinks below a height (a fall) until
// the next respawn. After the finish the bike's behaviour is off while the bike rolls to its stop,
// so the camera then follows it by itself (looking ahead as when idle), keeping it in the picture. CameraFollowRotate is a generic offset follower looking at the "Player";
// camerarotate a vertical mouse-look with recoil.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Math.h"

enum class followplayerState { Stop = 0, Follow = 1 };

class InputController;

class CameraController : public Kest {
    ENG_COMPONENT(CameraController, Kest)
public:
    static void Reflect(eng::TypeBuilder<CameraController> &t);

    eng::Vec3 offset{-6.0f, 2.5f, -9.0f};
    followplayerState followPlayer = followplayerState::Follow;
    eng::Ref<eng::Transform> target;
    float followY = 0.0f;
    float HeightToStop = -1.3f;
    float backRotation = -20.0f;
    float FrontRotation = 34.0f;
    float IdleRotation = 28.0f;
    eng::Ref<InputController> inputControl;
    float rotAngle = 34.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;
    void LateUpdate() override;
    void UpdateCam();
    void OnPlayerRespawn(const Sender &sender, const KestEventArgs &args);
    void OnGameComplete(const Sender &sender, const KestEventArgs &args);

private:
    bool mRideComplete = false;
};

enum class OffsetSpace { Self = 0, World = 1 };

class CameraFollowRotate : public eng::Behaviour {
    ENG_COMPONENT(CameraFollowRotate, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<CameraFollowRotate> &t);
    float speed = 0.1f;
    eng::Ref<eng::GameObject> right_obj, left_obj, cam_obj;
    eng::Ref<eng::Transform> target;
    eng::Vec3 offsetPosition;
    OffsetSpace offsetPositionSpace = OffsetSpace::Self;
    bool lookAt = true;

    void Start() override;
    void LateUpdate() override;
    void change_direction(int i);
};

class camerarotate : public eng::Behaviour {
    ENG_COMPONENT(camerarotate, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<camerarotate> &t);
    float sensitivityY = 6, minimumY = -70, maximumY = 70, rotationY = 0, aimSens = 2, normalSens = 6, speed = 1, smooth = 0.5f;
    void Update() override;
    void dorecoil(float recoil);
};
