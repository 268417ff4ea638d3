// CoinPackPurchase: the buy button of one coin pack. Pressed, it asks the platform's store
// (eng::PurchaseService) for the product; the store's own sheet asks the player to confirm. Bought,
// the pack's coins are added to "total_coins" in the frame the store answers (so they land in that
// frame's commit) and the panel's "Result" label says so with the new balance; cancelled or failed,
// the label says that and nothing changes. While one purchase is under way a second press is refused
// with a word on the label. The coins are credited even if the panel has gone meanwhile.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

class CoinPackPurchase : public eng::Behaviour {
    ENG_COMPONENT(CoinPackPurchase, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<CoinPackPurchase> &t);

    std::string product_id;
    std::string title;
    std::string price;
    int coins = 0;

    void buy();
    void Update() override;
    bool Waiting() const { return mWaiting; }

private:
    void Tell(std::string_view inText);
    bool mWaiting = false;
};
