// TestStorePurchaseService: the store of desktop builds, standing in for the platform's.
//
// A purchase puts up the test store's own sheet over everything the game draws (a canvas of its
// own, above any game canvas, whose shade takes every press meant for the game): the product, its
// price, a line saying that nothing is charged, and BUY and CANCEL. BUY shows "Processing..." for
// `processingSeconds` of real time (so a paused game still gets its answer), then reports the
// purchase; CANCEL reports it cancelled. The sheet survives scene loads; if something destroys it
// anyway, the purchase ends as cancelled at the next Poll. Nothing is remembered between runs.
//
// `autoAnswer` (tests, scripted sessions) answers every sheet by itself after the processing time.
#pragma once

#include "engine/core/Ref.h"
#include "engine/services/PurchaseService.h"

#include <optional>

namespace eng {

class GameObject;

class TestStorePurchaseService : public PurchaseService {
public:
    ~TestStorePurchaseService() override;
    bool Available() const override { return true; }
    void Poll() override;

    float processingSeconds = 0.8f;
    std::optional<PurchaseOutcome> autoAnswer;

    /// The sheet's buttons (and tests) answer through these.
    void Confirm();
    void Decline();
    /// The sheet on screen, or null.
    GameObject *Sheet() const { return mSheet.Get(); }

protected:
    void Begin(const StoreProduct &inProduct) override;

private:
    void CloseSheet();

    Ref<GameObject> mSheet;
    bool mProcessing = false;
    float mFinishAt = 0.0f;
};

} // namespace eng
