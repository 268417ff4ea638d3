// WeaponShowcase: the 3D side of the weapon panel. While the panel is shown, the weapon on show turns
// on a display where the rider stands (the rider panel's centre point), and the rider panel under it is
// hidden (its header, arrows and rider would show through); closing the weapon panel shows the rider
// panel again, its rider driving in. The display is made from `stage_prefab` the first time, as a
// sibling of the centre point, `stage_offset` (world units) away from it: the panel's card covers the
// right of the screen where the rider stands, so the display stands in the open middle instead. Its
// descendants "Weapon_<n>" are the models, one shown at a time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

#include <vector>

class WeaponShowcase : public eng::Behaviour {
    ENG_COMPONENT(WeaponShowcase, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<WeaponShowcase> &t);

    eng::PrefabRef stage_prefab;
    eng::Ref<eng::GameObject> stage;
    eng::Vec3 stage_offset{0, 0, 0};

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowModel(int inWeapon);
    std::vector<eng::Ref<eng::GameObject>> mModels;
    eng::Ref<eng::GameObject> mHiddenRiders;
    int mShown = -1;
};

/// Turntable: turns its object about the world up axis at `degreesPerSecond` of unscaled time (a
/// display keeps turning in a paused scene).
class Turntable : public eng::Behaviour {
    ENG_COMPONENT(Turntable, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<Turntable> &t);
    float degreesPerSecond = 30.0f;
    void Update() override;
};
