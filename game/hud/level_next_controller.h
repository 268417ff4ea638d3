// level_next_controller: pages of level buttons with next and previous buttons. When it starts and
// whenever it is enabled it opens the page that holds the highest unlocked level ("levels_unlocked",
// `how_many_level_in_one_panel` levels a page); next and previous wrap around. Pages are the entries
// 1 to the last of `panels` (entry 0 is not a page). A page number outside the list (more unlocked
// levels than pages hold, or no levels per page set) opens the last page, respectively the first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class GameObject;
}

class level_next_controller : public eng::Behaviour {
    ENG_COMPONENT(level_next_controller, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<level_next_controller> &t);

    std::vector<eng::Ref<eng::GameObject>> panels;
    int level_no = 0;
    float panel_no = 0.0f;
    int count = 1;
    int how_many_level_in_one_panel = 10;

    void Start() override { OpenPageOfHighestLevel(); }
    void OnEnable() override { OpenPageOfHighestLevel(); }

    void Next();
    void Previous();
    int lastPage() const { return (int)panels.size() - 1; }

private:
    void OpenPageOfHighestLevel();
    void ShowOnly(int inPage);
    void Turn(const char *inTrigger);
};
