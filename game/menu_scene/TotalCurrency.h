// TotalCurrency: the menu scene's coin balance ("TotalCurrency" in the store), its label, and the
// one place the menu adds and spends coins. One per scene; the one that started last is `Static`,
// through which the rider purchase, the upgrade panels and the free-coins offer reach the balance.
//
// Refresh reads the store (absent = 0) into `totalCurrency` and the label. Adding and spending
// write the store and refresh; there is no lower bound, so callers compare before they spend.
// ClearCurrency erases the whole save store (every key, not only the balance): the scene asks for a
// confirmation first. In the development flavour (DeviceServices' development-build flag) the P key
// adds 100000 coins, for testing the shop; in a release build the key does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

class TotalCurrency : public eng::Behaviour {
    ENG_COMPONENT(TotalCurrency, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<TotalCurrency> &t);

    static TotalCurrency *Static;
    static void RegisterStatics();
    static constexpr int kDevelopmentCoins = 100000;

    eng::Ref<eng::Text> TotalCurrencytext;
    /// The balance as last read.
    int totalCurrency = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void AddCurrency(int amount);
    void SubtractCurrency(int amount);
    /// The stored balance, read from the store (not from `totalCurrency`).
    int getCurrencyCount() const;
    void UpdateCurrency();
    void ClearCurrency();
};
