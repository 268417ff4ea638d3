/*
 * Pages through panels of level buttons, with count as the page shown. Opening derives count from
 * the saved progress; Next and Previous step it and leave the switch to Turn. All three return
 * early when there is no page, because Turn indexes panels by count without a check of its own.
 */
#include "game/hud/level_next_controller.h"

#include "game/framework/SaveKeys.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

using namespace eng;

ENG_DEFINE_COMPONENT(level_next_controller)
void level_next_controller::Reflect(TypeBuilder<level_next_controller> &t) {
    t.Field("panels", &level_next_controller::panels)
        .Field("how_many_level_in_one_panel", &level_next_controller::how_many_level_in_one_panel)
        .Op("Next", &level_next_controller::Next)
        .Op("Previous", &level_next_controller::Previous);
}

void level_next_controller::ShowOnly(int inPage) {
    for (int i = 1; i < (int)panels.size(); ++i)
        if (GameObject *p = panels[i].Get()) p->SetActive(i == inPage);
}

void level_next_controller::OpenPageOfHighestLevel() {
    // No page has number 0, so this hides them all.
    ShowOnly(0);
    if (lastPage() < 1) return;
    level_no = Prefs::GetInt(Keys::levels_unlocked);
    // With 10 levels a page, level 10 gives 1.0 and stays on page 1, while level 11 gives 1.1 and
    // rounds up to page 2.
    panel_no = how_many_level_in_one_panel > 0 ? (float)level_no / (float)how_many_level_in_one_panel : 0.0f;
    // The integer i with i - 1 < panel_no <= i, kept within the pages there are.
    count = panel_no <= 1.0f ? 1 : (int)std::ceil(panel_no);
    count = std::clamp(count, 1, lastPage());
    ShowOnly(count);
}

void level_next_controller::Turn(const char *inTrigger) {
    ShowOnly(count);
    if (GameObject *page = panels[count].Get())
        if (auto *a = page->GetComponent<Animator>()) a->SetTrigger(inTrigger);
    if (GameObject *cam = FindWithTag("MainCamera")) cam->SendMessage("Click");
}

void level_next_controller::Next() {
    if (lastPage() < 1) return;
    count = count + 1 > lastPage() ? 1 : count + 1;
    Turn("next");
}

void level_next_controller::Previous() {
    if (lastPage() < 1) return;
    count = count - 1 < 1 ? lastPage() : count - 1;
    Turn("pre");
}
