/*
 * Turns one button into either of two store links according to a saved mode. Do_Rate_Us_Things
 * sets the look and routes the click to call_listner, which picks the address when the click
 * comes, so a mode changed in between still counts.
 */
#include "game/monetization/rate_us_check.h"

#include "game/framework/SaveKeys.h"
#include "game/framework/StoreLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Button.h"

using namespace eng;

ENG_DEFINE_COMPONENT(rate_us_check)
void rate_us_check::Reflect(TypeBuilder<rate_us_check> &t) {
    t.Field("icon", &rate_us_check::icon)
        .Field("rate_us", &rate_us_check::rate_us)
        .Field("more_Games", &rate_us_check::more_Games)
        .Field("label", &rate_us_check::label)
        .Op("Do_Rate_Us_Things", &rate_us_check::Do_Rate_Us_Things)
        .Op("call_listner", &rate_us_check::call_listner);
}

void rate_us_check::Do_Rate_Us_Things() {
    const int mode = Prefs::GetInt(Keys::yes_no_rate_us);
    if (Button *b = gameObject()->GetComponent<Button>()) {
        // Setup runs from both OnEnable and Start. Clearing first leaves exactly one handler,
        // where repeated adds would open the page several times per click.
        b->onClick.calls.clear();
        b->onClick.Add(this, "call_listner");
    }
    if (mode == 0)
        if (Image *i = icon.Get()) i->sprite = more_Games;
    if (Text *t = label.Get()) t->SetText(mode == 0 ? "MORE GAMES" : "RATE US");
}

void rate_us_check::call_listner() {
    const int mode = Prefs::GetInt(Keys::yes_no_rate_us);
    DeviceServices::Get().OpenURL(mode == 0 ? StoreLinks::more_games_link : StoreLinks::rate_us_link);
}
