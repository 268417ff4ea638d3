// WeaponShowcase: the 3D side of the weapon panel. While the panel is shown, the weapon on show turns
// on a display where the rider stands (the rider panel's centre point): the panel holds the rider
// panel's stage (the rider leaves) and gives it back when it closes (the rider drives in again). The
// display is made from `stage_prefab` the first time, as a sibling of the centre point; its children
// "Weapon_<n>" are the models, one shown at a time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

#include <vector>

class WeaponShowcase : public eng::Behaviour {
    ENG_COMPONENT(WeaponShowcase, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<WeaponShowcase> &t);

    eng::PrefabRef stage_prefab;
    eng::Ref<eng::GameObject> stage;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowModel(int inWeapon);
    std::vector<eng::Ref<eng::GameObject>> mModels;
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
