// The purchase seam: one purchase at a time, each answered exactly once (also when the service goes
// away mid-purchase), and the default service that has no store.
#include "engine/services/PurchaseService.h"

#include <gtest/gtest.h>

using namespace eng;

// The callback counts answers and keeps the last result by reference, so a missing answer and a
// doubled one both show up in the count. An accepted purchase stays open until Complete is called,
// which lets the test choose the moment of the answer.
TEST(PurchaseService, OnePurchaseAtATimeEachAnsweredOnce) {
    ScriptedPurchaseService store;
    int answers = 0;
    PurchaseResult last;
    auto done = [&](const PurchaseResult &r) {
        ++answers;
        last = r;
    };
    EXPECT_FALSE(store.Purchase({"", "nothing", "$0"}, done)) << "a product needs an id";
    ASSERT_TRUE(store.Purchase({"coins_500", "500 coins", "$0.99"}, done));
    EXPECT_TRUE(store.Busy());
    EXPECT_FALSE(store.Purchase({"coins_1500", "1,500 coins", "$1.99"}, done)) << "refused while one is under way";
    EXPECT_EQ(answers, 0) << "never answered inside Purchase";
    store.Complete(PurchaseOutcome::Purchased);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(last.outcome, PurchaseOutcome::Purchased);
    EXPECT_EQ(last.productId, "coins_500");
    // With nothing under way, Complete must find no callback left to call.
    store.Complete(PurchaseOutcome::Purchased);
    EXPECT_EQ(answers, 1) << "nothing to answer any more";
    EXPECT_FALSE(store.Busy());
    // Three calls to Purchase leave one request: the empty id and the one refused while busy are
    // not recorded.
    ASSERT_EQ(store.requests.size(), 1u);
}

TEST(PurchaseService, APurchaseUnderWayWhenTheServiceGoesIsAnsweredCancelled) {
    int answers = 0;
    // Starts as Purchased, so the Cancelled expected at the end can only have come from the
    // callback.
    PurchaseOutcome outcome = PurchaseOutcome::Purchased;
    {
        // The inner scope destroys the store while answers and outcome still exist, since the
        // callback writes to both.
        ScriptedPurchaseService store;
        ASSERT_TRUE(store.Purchase({"coins_500", "500 coins", "$0.99"}, [&](const PurchaseResult &r) {
            ++answers;
            outcome = r.outcome;
        }));
    }
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(outcome, PurchaseOutcome::Cancelled);
}

TEST(PurchaseService, WithNothingSelectedThereIsNoStore) {
    PurchaseService::SetCurrent(nullptr);
    PurchaseService &none = PurchaseService::Get();
    EXPECT_FALSE(none.Available());
    PurchaseResult got;
    int answers = 0;
    ASSERT_TRUE(none.Purchase({"coins_500", "500 coins", "$0.99"}, [&](const PurchaseResult &r) {
        ++answers;
        got = r;
    }));
    // Even a purchase that is bound to fail is accepted first and answered later, from Poll, so
    // callers see the same order of events as with a real store.
    EXPECT_EQ(answers, 0);
    none.Poll();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(got.outcome, PurchaseOutcome::Failed);
    EXPECT_EQ(got.message, "There is no store on this device.");
}
