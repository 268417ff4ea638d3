// PurchaseBanner: one line saying what a purchase did ("VOLT is yours: 400 coins spent, 110 left."),
// on show for `seconds` of real time (a menu may run with the game clock stopped), then hidden. A
// second purchase while it shows replaces the line and starts the time again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace eng {
class Text;
}

class PurchaseBanner : public eng::Behaviour {
    ENG_COMPONENT(PurchaseBanner, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<PurchaseBanner> &t);

    eng::Ref<eng::Text> label;
    float seconds = 3.0f;

    /// Writes the line and shows the banner's object.
    void Say(std::string_view inLine);
    void Update() override;
    float TimeLeft() const { return mLeft; }

private:
    float mLeft = 0.0f;
};
