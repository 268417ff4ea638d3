/*
 * Runs a purchase through a confirmation sheet built in code. Begin creates the sheet, its buttons
 * reach Confirm or Decline through TestStoreSheet, and Confirm sets a deadline that Poll checks
 * before it finishes the purchase. The service refers to the sheet through a Ref and the sheet
 * points back with a raw pointer, which CloseSheet clears. Decline and Poll close the sheet before
 * calling Finish, because the callback may start another purchase and open a new one.
 */
#include "engine/services/TestStorePurchaseService.h"

#include "engine/core/TypeInfo.h"
#include "engine/services/RegisterServicesTypes.h"
#include "engine/ui/RegisterUiTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

/// The sheet's object: its two buttons call the service through it.
class TestStoreSheet : public Behaviour {
    ENG_COMPONENT(TestStoreSheet, Behaviour)
public:
    static void Reflect(TypeBuilder<TestStoreSheet> &t) {
        // These names are the strings that SheetButton binds to onClick, so they must match the
        // ones passed in Begin.
        t.Op("Buy", &TestStoreSheet::Buy).Op("Cancel", &TestStoreSheet::Cancel);
    }
    // Not owned. CloseSheet sets it to null, after which a press on the old sheet does nothing.
    TestStorePurchaseService *service = nullptr;
    void Buy() {
        if (service) service->Confirm();
    }
    void Cancel() {
        if (service) service->Decline();
    }
};
ENG_DEFINE_COMPONENT(TestStoreSheet)

void RegisterServicesTypes() {
    RegisterUiTypes();
    TypeRegistry::Add<TestStoreSheet>();
}

namespace {

constexpr int kSheetSortingOrder = 30000;

// Used in two ways here: anchors (0,0) to (1,1) with zero size to fill the parent, or both anchors
// at the centre with an explicit size.
RectTransform *Place(GameObject *inObject, Vec2 inAnchorMin, Vec2 inAnchorMax, Vec2 inPos, Vec2 inSize) {
    auto *rt = inObject->AddComponent<RectTransform>();
    rt->anchorMin = inAnchorMin;
    rt->anchorMax = inAnchorMax;
    rt->anchoredPosition = inPos;
    rt->sizeDelta = inSize;
    return rt;
}

GameObject *Child(GameObject *inParent, const char *inName) {
    GameObject *g = GameObject::Create(inName);
    g->transform()->SetParent(inParent->transform(), false);
    return g;
}

Text *Label(GameObject *inParent, const char *inName, std::string_view inText, Vec2 inPos, Vec2 inSize, int inFontSize,
            Color inColor, bool inBold = false) {
    GameObject *g = Child(inParent, inName);
    Place(g, {0.5f, 0.5f}, {0.5f, 0.5f}, inPos, inSize);
    auto *t = g->AddComponent<Text>();
    t->SetText(inText);
    t->fontSize = inFontSize;
    t->bold = inBold;
    t->color = inColor;
    return t;
}

void SheetButton(GameObject *inParent, TestStoreSheet *inSheet, const char *inName, const char *inOp, std::string_view inText,
                 Vec2 inPos, Color inFace, Color inInk) {
    GameObject *g = Child(inParent, inName);
    Place(g, {0.5f, 0.5f}, {0.5f, 0.5f}, inPos, {250, 64});
    auto *img = g->AddComponent<Image>();
    img->sprite.path = "builtin:round";
    img->color = inFace;
    auto *b = g->AddComponent<Button>();
    b->targetGraphic = img;
    b->onClick.Add(inSheet, inOp);
    // The caption ignores raycasts so that it does not take presses meant for the button's image
    // beneath it.
    Label(g, "Label", inText, {}, {240, 60}, 26, inInk, true)->raycastTarget = false;
}

} // namespace

TestStorePurchaseService::~TestStorePurchaseService() {
    // The waiting callback is answered while this object is still whole. Closing the sheet then
    // clears its pointer to the service, which matters because the sheet is kept across scene
    // loads and could outlive it.
    CancelPending("The store closed.");
    CloseSheet();
}

void TestStorePurchaseService::Begin(const StoreProduct &inProduct) {
    // A flag left set would make Confirm and Decline ignore the new sheet.
    mProcessing = false;
    CloseSheet();
    GameObject *root = GameObject::Create("TestStoreSheet");
    Place(root, {0, 0}, {1, 1}, {}, {});
    root->AddComponent<Canvas>()->sortingOrder = kSheetSortingOrder;
    auto *sheet = root->AddComponent<TestStoreSheet>();
    sheet->service = this;
    DontDestroyOnLoad(root);

    // The shade takes every press meant for the game under the sheet.
    GameObject *shade = Child(root, "Shade");
    Place(shade, {0, 0}, {1, 1}, {}, {});
    shade->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.72f);

    GameObject *card = Child(root, "Card");
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {660, 380});
    auto *face = card->AddComponent<Image>();
    face->sprite.path = "builtin:round";
    face->color = Color::Hex(0xf5f7fb);
    const Color ink = Color::Hex(0x1b1f2a), muted = Color::Hex(0x5b6478);
    Label(card, "Heading", "TEST STORE", {0, 150}, {600, 36}, 22, muted, true);
    Label(card, "Title", inProduct.title, {0, 95}, {600, 60}, 40, ink, true);
    Label(card, "Price", inProduct.price, {0, 40}, {600, 48}, 34, Color::Hex(0x1f7a3d), true);
    Label(card, "Note", "Desktop test store: no money is charged.", {0, -15}, {600, 36}, 22, muted);
    // Shares the row at y = -110 with the two buttons and starts hidden; Confirm swaps it in for
    // them.
    Text *status = Label(card, "Status", "", {0, -110}, {600, 48}, 28, ink, true);
    status->gameObject()->SetActive(false);
    SheetButton(card, sheet, "Cancel", "Cancel", "CANCEL", {-140, -110}, Color::Hex(0xd5dae4), ink);
    SheetButton(card, sheet, "Buy", "Buy", "BUY", {140, -110}, Color::Hex(0x2e9e55), Color::White());
    mSheet = root;
    // Must stay last: Confirm finds the buttons and the status text through mSheet.
    if (autoAnswer) Confirm();
}

void TestStorePurchaseService::Confirm() {
    // Ignores presses with no purchase under way, and a second BUY, which would otherwise push the
    // deadline back.
    if (!Busy() || mProcessing) return;
    if (autoAnswer && *autoAnswer == PurchaseOutcome::Cancelled) {
        Decline();
        return;
    }
    mProcessing = true;
    // With the default 0.8 seconds, a purchase confirmed at 12.0 is due at 12.8 and ends at the
    // first Poll from then on.
    mFinishAt = Time::realtimeSinceStartup() + processingSeconds;
    if (GameObject *sheet = mSheet.Get()) {
        // Looks exactly two levels down, from the root through the card to its children, and
        // matches by the names given in Begin. Renaming or nesting those objects deeper would
        // leave the buttons showing and the status hidden. The button captions lie one level lower
        // and disappear with their parents.
        for (Transform *t : sheet->transform()->children())
            for (Transform *c : t->children()) {
                GameObject *g = c->gameObject();
                if (g->name() == "Buy" || g->name() == "Cancel") g->SetActive(false);
                if (g->name() == "Status") {
                    g->SetActive(true);
                    g->GetComponent<Text>()->SetText("Processing...");
                }
            }
    }
}

void TestStorePurchaseService::Decline() {
    // Once processing has begun, the purchase can no longer be declined.
    if (!Busy() || mProcessing) return;
    CloseSheet();
    Finish(PurchaseOutcome::Cancelled, "You cancelled the purchase. No money was charged.");
}

void TestStorePurchaseService::Poll() {
    if (!Busy()) return;
    // Checked before the deadline, so losing the sheet cancels the purchase even after BUY was
    // pressed.
    if (!mSheet) {
        mProcessing = false;
        Finish(PurchaseOutcome::Cancelled, "The store closed before the purchase was confirmed.");
        return;
    }
    if (mProcessing && Time::realtimeSinceStartup() >= mFinishAt) {
        // The flag and the sheet are cleared before Finish, because a purchase started in the
        // callback sets up its own; clearing them afterwards would close the new sheet.
        mProcessing = false;
        CloseSheet();
        // Read when the deadline passes, so Failed also applies to a purchase confirmed by hand.
        if (autoAnswer && *autoAnswer == PurchaseOutcome::Failed)
            Finish(PurchaseOutcome::Failed, "The test store refused the payment.");
        else
            Finish(PurchaseOutcome::Purchased);
    }
}

void TestStorePurchaseService::CloseSheet() {
    if (GameObject *g = mSheet.Get()) {
        // The link is cut before Destroy, so the buttons cannot reach the service however long the
        // object lingers.
        if (auto *s = g->GetComponent<TestStoreSheet>()) s->service = nullptr;
        Destroy(g);
    }
    mSheet = nullptr;
}

} // namespace eng
