/*
 * Adds the developer behaviours to the type registry, after the framework's and the ride's own.
 */
#include "game/dev/RegisterGameDevTypes.h"

#include "game/dev/Autopilot.h"
#include "game/dev/DevLevelPicker.h"
#include "game/dev/RideLog.h"
#include "game/dev/RideRecord.h"
#include "game/framework/RegisterGameFrameworkTypes.h"
#include "game/ride/RegisterGameRideTypes.h"

#include "engine/core/TypeInfo.h"

using eng::TypeRegistry;

void RegisterGameDevTypes() {
    RegisterGameFrameworkTypes();
    RegisterGameRideTypes();
    // A new behaviour in this folder needs its own line here to become known to the registry.
    TypeRegistry::Add<Autopilot>();
    TypeRegistry::Add<DevLevelPicker>();
    TypeRegistry::Add<RideLog>();
    TypeRegistry::Add<RideRecorder>();
    TypeRegistry::Add<RideReplay>();
    TypeRegistry::Add<RideWatch>();
}
