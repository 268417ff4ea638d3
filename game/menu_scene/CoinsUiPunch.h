// CoinsUiPunch: the coin streak label beside the coin counter: "+1", "+2", ... while coins are
// collected in quick succession. Each KestTweenCall whose name contains "atomPunch" counts one coin:
// the label's tweener restarts (a punch), the label shows fully and reads "+" and the streak, and a
// pending end of the streak is put off. 0.4 s after a coin the label fades out (0.1 s); 0.5 s after
// the last coin the streak ends (ResetUI): the label clears to a single space and the count goes back
// to 0, the longest streak kept in `TopStreak` for the run. The fades ignore the time scale.
#pragma once

#include "game/framework/KestEvent.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}
class KestTweener;

class CoinsUiPunch : public eng::Behaviour {
    ENG_COMPONENT(CoinsUiPunch, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<CoinsUiPunch> &t);

    eng::Ref<eng::Text> ui;
    eng::Ref<KestTweener> tween;
    int count = 0;
    static int TopStreak;
    static void RegisterStatics();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void PunchCoinUI(const Sender &obj, const KestEventArgs &args);
    void playCoinsCount();
    void LateFadeToZero();
    void ResetUI();
};
