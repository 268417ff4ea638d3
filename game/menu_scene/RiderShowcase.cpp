/*
 * Shows the saved rider at start, then switches its own object off as soon as the rider selection
 * has a preview active.
 */
#include "game/menu_scene/RiderShowcase.h"

#include "game/framework/SaveKeys.h"
#include "game/menu_scene/PlayerSelectionMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(RiderShowcase)

void RiderShowcase::Reflect(TypeBuilder<RiderShowcase> &t) { t.Field("riders", &RiderShowcase::riders).Field("selection", &RiderShowcase::selection); }

void RiderShowcase::Start() {
    int chosen = Prefs::GetInt(Keys::PlayerIndex, 0);
    // The range test comes first, so ownership is asked only for an index within riders.
    if (chosen < 0 || chosen >= (int)riders.size() || !PlayerSelectionMenu::IsOwned(chosen)) chosen = 0;
    for (size_t i = 0; i < riders.size(); ++i)
        if (GameObject *r = riders[i].Get()) r->SetActive((int)i == chosen);
}

void RiderShowcase::Update() {
    const PlayerSelectionMenu *menu = selection.Get();
    if (!menu) return;
    for (const players &p : menu->AllPlayers)
        if (const GameObject *preview = p.playerObject.Get(); preview && preview->activeSelf()) {
            // Nothing here switches it on again, as Update stops with the object.
            gameObject()->SetActive(false);
            return;
        }
}
