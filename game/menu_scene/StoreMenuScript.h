// StoreMenuScript: the store's not-enough-coins notice. "ok" slides the notice away and the store
// back in (an upgrade panel slid the store out when it showed the notice).
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class StoreMenuScript : public Kest {
    ENG_COMPONENT(StoreMenuScript, Kest)
public:
    static void Reflect(eng::TypeBuilder<StoreMenuScript> &t);

    /// Not used by the code (kept for the scene data's shape).
    eng::Ref<eng::GameObject> Mainmenu;
    eng::Ref<eng::GameObject> NoCurrenPopUp;
    eng::Ref<eng::GameObject> StoreObj;

    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;
};
