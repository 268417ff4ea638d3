/*
 * Keeps a 3D weapon display in step with the weapon panel on the same object. OnEnable makes or
 * finds the stage, collects its models and hides the rider panel; Update then polls current_weapon
 * and swaps models when it changes; OnDisable undoes the showing and hiding. The stage is kept
 * between openings, so it is built at most once while it exists.
 */
#include "game/front_end/WeaponShowcase.h"

#include "game/framework/Extensions.h"
#include "game/front_end/Weapon_selection.h"
#include "game/front_end/character_selection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

#include <string>

using namespace eng;

ENG_DEFINE_COMPONENT(WeaponShowcase)
void WeaponShowcase::Reflect(TypeBuilder<WeaponShowcase> &t) {
    t.Field("stage_prefab", &WeaponShowcase::stage_prefab).Field("stage", &WeaponShowcase::stage).Field("stage_offset", &WeaponShowcase::stage_offset);
}

namespace {
// Reaches the rider panel through the Weapon_selection beside this component; a missing link at
// any step gives null, and the display is then not created.
character_selection *RiderPanel(GameObject *inSelf) {
    auto *w = inSelf->GetComponent<Weapon_selection>();
    GameObject *panel = w ? w->character_selection_panel.Get() : nullptr;
    return panel ? panel->GetComponent<character_selection>() : nullptr;
}
} // namespace

void WeaponShowcase::OnEnable() {
    character_selection *riders = RiderPanel(gameObject());
    if (!stage && stage_prefab && riders)
        if (GameObject *centre = riders->CenterPoint.Get()) {
            GameObject *s = Instantiate(*stage_prefab.get(), centre->transform()->parent());
            if (s) {
                s->transform()->SetPosition(centre->transform()->position() + stage_offset);
                stage = s;
            }
        }
    if (GameObject *s = stage.Get()) {
        if (mModels.empty())
            for (int n = 0; n <= 16; ++n) {
                // A model that is not found still takes a slot, so that the index in mModels
                // equals the weapon number.
                Transform *found = Extensions::Search(s->transform(), "Weapon_" + std::to_string(n));
                mModels.emplace_back(found ? found->gameObject() : nullptr);
            }
        s->SetActive(true);
    }
    // Only a panel that was switched on is remembered, so closing does not open one that was
    // already off.
    if (riders && riders->gameObject()->activeSelf()) {
        mHiddenRiders = riders->gameObject();
        riders->gameObject()->SetActive(false);
    }
    // No weapon has the number -1, so the Update below sets every model afresh. If current_weapon
    // changes after this, a later Update follows it.
    mShown = -1;
    Update();
}

void WeaponShowcase::OnDisable() {
    if (GameObject *s = stage.Get()) s->SetActive(false);
    // A panel that is being torn down must not be switched on again.
    if (GameObject *riders = mHiddenRiders.Get(); riders && !riders->IsBeingDestroyed()) riders->SetActive(true);
    mHiddenRiders = nullptr;
}

void WeaponShowcase::ShowModel(int inWeapon) {
    for (int n = 0; n < (int)mModels.size(); ++n)
        if (GameObject *g = mModels[n].Get()) g->SetActive(n == inWeapon);
    mShown = inWeapon;
}

void WeaponShowcase::Update() {
    auto *w = gameObject()->GetComponent<Weapon_selection>();
    const int current = w ? w->current_weapon : 0;
    if (current != mShown) ShowModel(current);
}

ENG_DEFINE_COMPONENT(Turntable)
void Turntable::Reflect(TypeBuilder<Turntable> &t) { t.Field("degreesPerSecond", &Turntable::degreesPerSecond); }

void Turntable::Update() {
    // Multiplying the turn on the left applies it about the world's up axis, even when the object
    // is tilted.
    transform()->SetRotation(Quat::AngleAxis(degreesPerSecond * Time::unscaledDeltaTime(), {0, 1, 0}) * transform()->rotation());
}
