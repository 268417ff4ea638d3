// rate_us_check: makes the button on its object a rate-us button or a more-games button, by the saved
// prompt mode "yes_no_rate_us": 0 turns it into a more-games button (with the more-games picture on
// `icon`), any other value (1 or -1, the first-launch values) leaves it a rate-us button. When it
// starts and whenever it is enabled it takes over the button's clicks (every other handler is removed);
// a click reads the mode again and opens the matching address (links.h). A `label`, when set, says
// what the button does ("RATE US" or "MORE GAMES"), so the words never contradict the picture.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

class rate_us_check : public eng::Behaviour {
    ENG_COMPONENT(rate_us_check, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<rate_us_check> &t);

    eng::Ref<eng::Image> icon;
    eng::SpriteRef rate_us;
    eng::SpriteRef more_Games;
    eng::Ref<eng::Text> label;

    void Start() override { Do_Rate_Us_Things(); }
    void OnEnable() override { Do_Rate_Us_Things(); }
    void Do_Rate_Us_Things();
    void call_listner();
};
