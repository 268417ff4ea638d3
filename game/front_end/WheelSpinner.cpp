/*
 * Rolls a set of wheels by the angle a given ground speed calls for; the model itself is moved
 * elsewhere.
 */
#include "game/front_end/WheelSpinner.h"

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace eng;

ENG_DEFINE_COMPONENT(WheelSpinner)
void WheelSpinner::Reflect(TypeBuilder<WheelSpinner> &t) {
    t.Field("wheels", &WheelSpinner::wheels).Field("radius", &WheelSpinner::radius).Field("speed", &WheelSpinner::speed);
}

void WheelSpinner::Update() {
    if (radius <= 0.0f) return;
    // Distance over radius is radians: 2 / 0.34 is about 5.88 per second, or 337 degrees.
    const float degrees = speed / radius * Time::deltaTime() * kRadToDeg;
    for (const Ref<Transform> &w : wheels)
        if (Transform *t = w.Get()) t->SetLocalRotation(t->localRotation() * Quat::AngleAxis(degrees, {1, 0, 0}));
}
