/*
 * Runs one coin pack purchase from press to credit. buy() checks the pack and the store, then
 * hands over a callback that adds the coins and reports the outcome through Tell(). mWaiting spans
 * the time between, and Update() polls the store during it.
 */
#include "game/front_end/CoinPackPurchase.h"

#include "game/framework/Extensions.h"
#include "game/front_end/Shop.h"
#include "game/front_end/nec_selection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/services/PurchaseService.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

using namespace eng;

ENG_DEFINE_COMPONENT(CoinPackPurchase)
void CoinPackPurchase::Reflect(TypeBuilder<CoinPackPurchase> &t) {
    t.Field("product_id", &CoinPackPurchase::product_id)
        .Field("title", &CoinPackPurchase::title)
        .Field("price", &CoinPackPurchase::price)
        .Field("coins", &CoinPackPurchase::coins)
        .Op("buy", &CoinPackPurchase::buy);
}

// Searches from the enclosing nec_selection panel, or from this button when there is none. Without
// a "Result" object carrying a Text, the message is dropped.
void CoinPackPurchase::Tell(std::string_view inText) {
    Transform *root = transform();
    if (auto *panel = gameObject()->GetComponentInParent<nec_selection>()) root = panel->transform();
    if (Transform *result = Extensions::Search(root, "Result"))
        if (auto *text = result->gameObject()->GetComponent<Text>()) text->SetText(inText);
}

void CoinPackPurchase::buy() {
    shop::Click();
    // Checked before the store is asked, so the player is never charged for a pack that would
    // credit nothing.
    if (product_id.empty() || coins <= 0) {
        Log::Error("CoinPackPurchase on '{}': no product or no coins; nothing bought", gameObject()->name());
        return;
    }
    PurchaseService &store = PurchaseService::Get();
    if (store.Busy()) {
        Tell("A purchase is already under way.");
        return;
    }
    // The answer may come after this button is destroyed, so the callback holds a Ref and its own
    // copy of the coin count instead of using `this`.
    const Ref<CoinPackPurchase> self(this);
    const int32_t packCoins = coins;
    const bool started = store.Purchase({product_id, title, price}, [self, packCoins](const PurchaseResult &r) {
        // Credited here, whatever became of the panel: the frame's commit holds the coins.
        if (r.outcome == PurchaseOutcome::Purchased) {
            shop::AddCoins(packCoins);
            shop::RefreshCounters();
            Log::Info("shop: coin pack \"{}\": +{} coins, balance {}", r.productId, packCoins, shop::Balance());
        }
        // From here on only the label and the flag are touched, so leaving early for a vanished
        // button loses no coins.
        CoinPackPurchase *me = self.Get();
        if (!me) return;
        me->mWaiting = false;
        switch (r.outcome) {
        case PurchaseOutcome::Purchased:
            // The balance is read after AddCoins(), so it includes this pack: 500 coins plus a
            // pack of 100 reports 600.
            me->Tell(fmt::format("+{} coins added. You have {} coins.", shop::FormatCoins(packCoins), shop::FormatCoins(shop::Balance())));
            break;
        case PurchaseOutcome::Cancelled:
            me->Tell(r.message.empty() ? std::string("Purchase cancelled. No money was charged.") : r.message);
            break;
        case PurchaseOutcome::Failed:
            me->Tell("Purchase failed: " + (r.message.empty() ? std::string("the store did not answer.") : r.message));
            break;
        }
    });
    if (started) {
        mWaiting = true;
        Tell("Waiting for the store...");
    } else {
        Tell("The store cannot take this purchase now.");
    }
}

void CoinPackPurchase::Update() {
    // Only the button that started a purchase polls, and the callback ends it by clearing
    // mWaiting.
    if (mWaiting) PurchaseService::Get().Poll();
}
