/*
 * Adds the ride's component classes to the engine's TypeRegistry by hand, after the framework and
 * audio modules. A new ride component needs its include and its own Add line here.
 */
#include "game/ride/RegisterGameRideTypes.h"

#include "game/audio/RegisterGameAudioTypes.h"
#include "game/framework/RegisterGameFrameworkTypes.h"
#include "game/ride/CameraController.h"
#include "game/ride/CurveController.h"
#include "game/ride/GameController.h"
#include "game/ride/InputController.h"
#include "game/ride/LevelTemplate.h"
#include "game/ride/RagDoll.h"
#include "game/ride/RideProp.h"
#include "game/ride/RiderPose.h"
#include "game/ride/TrackSegment.h"
#include "game/ride/Tutorial.h"
#include "game/ride/bikeController.h"
#include "game/ride/curveMove.h"

#include "engine/core/TypeInfo.h"

using eng::TypeRegistry;

// Keeps no guard of its own, so a repeated call relies on Add and the two functions below
// accepting types they already hold.
void RegisterGameRideTypes() {
    // Framework first: Tutorial and RagDollDataCopier derive from Kest, which comes from
    // game/framework.
    RegisterGameFrameworkTypes();
    RegisterGameAudioTypes();
    TypeRegistry::Add<CameraController>();
    TypeRegistry::Add<CameraFollowRotate>();
    TypeRegistry::Add<camerarotate>();
    TypeRegistry::Add<GameController>();
    TypeRegistry::Add<GameManager>();
    TypeRegistry::Add<InputController>();
    TypeRegistry::Add<LevelTemplate>();
    TypeRegistry::Add<RagDollDataCopier>();
    TypeRegistry::Add<RagDollEnabler>();
    TypeRegistry::Add<RideProp>();
    TypeRegistry::Add<RiderPose>();
    TypeRegistry::Add<TrackSegment>();
    TypeRegistry::Add<Tutorial>();
    TypeRegistry::Add<bikeController>();
    TypeRegistry::Add<CurveController>();
    TypeRegistry::Add<curveMove>();
}
