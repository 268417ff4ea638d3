/*
 * Reduces the listed panels to one shown-or-hidden state and passes it to the direct children only
 * when it changes.
 */
#include "game/front_end/ShowWithPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

using namespace eng;

ENG_DEFINE_COMPONENT(ShowWithPanel)
void ShowWithPanel::Reflect(TypeBuilder<ShowWithPanel> &t) { t.Field("panels", &ShowWithPanel::panels); }

void ShowWithPanel::LateUpdate() {
    int shown = 0;
    for (const Ref<GameObject> &p : panels)
        if (GameObject *g = p.Get(); g && g->activeInHierarchy()) shown = 1;
    // mShown starts at -1, which matches neither state, so the first pass sets the children even
    // when no panel is listed.
    if (shown == mShown) return;
    mShown = shown;
    for (Transform *child : transform()->children()) child->gameObject()->SetActive(shown == 1);
}
