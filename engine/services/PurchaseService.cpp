/*
 * Hands one purchase at a time to a store and passes back its single result. Purchase keeps the
 * product and callback and calls the subclass's Begin; the subclass later calls Finish, which
 * empties the slot and runs the callback. The kept callback doubles as the busy flag.
 */
#include "engine/services/PurchaseService.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
PurchaseService *sCurrent = nullptr;

/// Nothing selected: there is no store to buy from.
class NoStore : public PurchaseService {
public:
    bool Available() const override { return false; }
    void Poll() override {
        if (Busy()) Finish(PurchaseOutcome::Failed, "There is no store on this device.");
    }

protected:
    // Left empty so that the failure comes from Poll, after Purchase has returned.
    void Begin(const StoreProduct &) override {}
};
} // namespace

PurchaseService::~PurchaseService() {
    // Makes Get() fall back to NoStore instead of returning a destroyed service.
    if (sCurrent == this) sCurrent = nullptr;
}

PurchaseService &PurchaseService::Get() {
    if (sCurrent) return *sCurrent;
    static NoStore sFallback;
    return sFallback;
}

PurchaseService *PurchaseService::SetCurrent(PurchaseService *inService) {
    PurchaseService *previous = sCurrent;
    sCurrent = inService;
    return previous;
}

bool PurchaseService::Purchase(const StoreProduct &inProduct, Callback inDone) {
    if (Busy() || inProduct.id.empty() || !inDone) return false;
    mProduct = inProduct;
    mPending = std::move(inDone);
    Log::Info("store: buying \"{}\" ({}, {})", inProduct.id, inProduct.title, inProduct.price);
    // Comes after mPending is set, because Begin may reach code that checks Busy().
    Begin(mProduct);
    return true;
}

void PurchaseService::Finish(PurchaseOutcome inOutcome, std::string inMessage) {
    if (!mPending) return;
    // Cleared before the call, so the callback may start the next purchase.
    Callback done = std::move(mPending);
    mPending = nullptr;
    // The result takes its own copy of the id, since a purchase started in the callback overwrites
    // mProduct.
    PurchaseResult r{inOutcome, mProduct.id, std::move(inMessage)};
    // Indexed by PurchaseOutcome, so the order must match the enum.
    static const char *kNames[] = {"purchased", "cancelled", "failed"};
    Log::Info("store: \"{}\" {}{}{}", r.productId, kNames[int(inOutcome)], r.message.empty() ? "" : ": ", r.message);
    done(r);
}

void PurchaseService::CancelPending(std::string inMessage) { Finish(PurchaseOutcome::Cancelled, std::move(inMessage)); }

// The base destructor does not run a waiting callback, so the subclass ends the purchase here.
ScriptedPurchaseService::~ScriptedPurchaseService() { CancelPending("The store closed."); }

} // namespace eng
