// StoreUpgradeHandler: one upgrade panel of the store: a fixed price list, a progress bar, and a buy
// button that advances the panel one step until the bar is full. The steps owned are saved under a
// key named like the panel's object (absent = 0).
//
// ShowProgress (also when enabled): the bar shows `ProgressFillAmount[s]` for s steps owned (0 at
// none); a full bar hides `OnCompleteDisableObject` (the buy button) and writes
// `stringToWriteOnComplete` into `onCompleteStringText`; `CurrentUpgradeCurrency` shows the next
// step's price.
//
// A press (KestButton::buttonDown) whose name contains `BuyButtonName`, while the bar is not full:
// a balance below the price shows the not-enough-coins notice and slides the store away (its "ok"
// brings the store back); otherwise the price is paid, the key becomes s + 1 and the bar moves on.
// Every panel hears every press, so each panel's buy button has a name that contains its own
// `BuyButtonName` and no other's.
//
// A saved step count outside 0..the number of steps is logged and read clamped; indexes into the two
// lists are always kept inside them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include "game/framework/KestEvent.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
} // namespace eng

class StoreUpgradeHandler : public eng::Behaviour {
    ENG_COMPONENT(StoreUpgradeHandler, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<StoreUpgradeHandler> &t);

    std::vector<int> purchaseCurrency;
    std::vector<float> ProgressFillAmount;
    eng::Ref<eng::Image> ProgressFill;
    eng::Ref<eng::Text> CurrentUpgradeCurrency;
    std::string BuyButtonName = "Buy";
    eng::Ref<eng::GameObject> NoCurrenPopUp;
    eng::Ref<eng::GameObject> OnCompleteDisableObject;
    eng::Ref<eng::Text> onCompleteStringText;
    std::string stringToWriteOnComplete;
    /// Not used (kept for the scene data's shape).
    eng::Ref<eng::GameObject> DeactivateMenu;

    void OnEnable() override;
    void OnDisable() override;
    void OnButtonDown(const Sender &obj, const KestEventArgs &args);
    void ShowProgress();
    /// The steps owned (the saved key, within range).
    int StepsOwned() const;
    /// The bar's fill for the steps owned.
    float Fill() const;
};
