// PurchaseService: buying products of the platform's store inside the game (the coin packs).
//
// The game names a product (id, the title and the price text it shows) and gets one result back:
// purchased, cancelled by the player, or failed with a reason. The platform's own sheet asks the
// player to confirm; the game never charges anything itself. Results arrive on the main thread,
// during a later frame (never inside Purchase: from Poll, which whoever waits calls once per frame,
// or from the platform sheet's own buttons), through the callback given with the request; the
// callback runs exactly once, also when the purchase ends because the service is replaced or
// destroyed (cancelled, "the store closed"). A requester that may be gone by then must hold
// handles, not pointers.
//
// One purchase at a time: Purchase refuses (false, no callback) while one is under way.
//
// Implementations: TestStorePurchaseService (desktop builds: a confirmation sheet of its own drawn
// over the game; nothing is charged and it says so), ScriptedPurchaseService (tests: the test
// decides each outcome). Before anything is selected, Get() answers with a service that has no store
// and fails every purchase with "no store on this device", so no test or tool can buy by accident.
//
// Durability (what a caller must do): credit what was bought in the callback, in the same frame, so
// the credit lands in that frame's commit of the save store. A real store keeps an unacknowledged
// purchase and delivers it again at the next start; the test store keeps nothing, so a run killed
// before that frame's commit has neither the credit nor a charge.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct StoreProduct {
    std::string id;     ///< the store's product id ("coins_small")
    std::string title;  ///< what the player is buying ("5,000 coins")
    std::string price;  ///< the price as the store shows it ("$0.99")
};

enum class PurchaseOutcome : uint8_t { Purchased, Cancelled, Failed };

struct PurchaseResult {
    PurchaseOutcome outcome = PurchaseOutcome::Failed;
    std::string productId;
    /// For the player: why a purchase failed, or how it was cancelled.
    std::string message;
};

class PurchaseService {
public:
    using Callback = std::function<void(const PurchaseResult &)>;

    virtual ~PurchaseService();

    /// The current service (one that fails every purchase until something is selected).
    static PurchaseService &Get();
    /// Selects the service (not owned; null goes back to the default). Returns the previous one.
    static PurchaseService *SetCurrent(PurchaseService *inService);

    /// Starts buying a product; `inDone` runs once, in a later frame. False (and no callback) while
    /// another purchase is under way or when the product has no id.
    bool Purchase(const StoreProduct &inProduct, Callback inDone);
    bool Busy() const { return static_cast<bool>(mPending); }
    /// Whether this device can buy at all (the shop may say so before the player tries).
    virtual bool Available() const = 0;

    /// Delivers results that are due; whoever waits for a purchase calls it once per frame.
    virtual void Poll() {}

protected:
    /// Begins the platform's purchase of an accepted request.
    virtual void Begin(const StoreProduct &inProduct) = 0;
    /// Ends the purchase under way (implementations call it from Poll or their own UI).
    void Finish(PurchaseOutcome inOutcome, std::string inMessage = {});
    /// Ends a purchase still under way as cancelled; implementations call it from their destructor.
    void CancelPending(std::string inMessage);
    const StoreProduct &Pending() const { return mProduct; }

private:
    Callback mPending;
    StoreProduct mProduct;
};

/// A service for tests: requests are recorded; the test ends each one with Complete.
class ScriptedPurchaseService : public PurchaseService {
public:
    ~ScriptedPurchaseService() override;
    bool Available() const override { return available; }
    /// Ends the purchase under way with that outcome (its callback runs now).
    void Complete(PurchaseOutcome inOutcome, std::string inMessage = {}) { Finish(inOutcome, std::move(inMessage)); }

    bool available = true;
    std::vector<StoreProduct> requests;

protected:
    void Begin(const StoreProduct &inProduct) override { requests.push_back(inProduct); }
};

} // namespace eng
