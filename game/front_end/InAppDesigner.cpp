/*
 * Builds the coin shop's rows at start by cloning one template per record of Layouts. Each clone
 * is placed, named and activated, then its labels are filled by object name and its buy buttons
 * receive the product that CoinPackPurchase::buy() will ask for.
 */
#include "game/front_end/InAppDesigner.h"

#include "game/front_end/CoinPackPurchase.h"
#include "game/front_end/Shop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

void InAppDataLayout::Reflect(RecordBuilder<InAppDataLayout> &r) {
    r.Field("Heading", &InAppDataLayout::Heading)
        .Field("Price", &InAppDataLayout::Price)
        .Field("CurrencyToGain", &InAppDataLayout::CurrencyToGain)
        .Field("ProductId", &InAppDataLayout::ProductId);
}

ENG_DEFINE_COMPONENT(InAppDesigner)
void InAppDesigner::Reflect(TypeBuilder<InAppDesigner> &t) {
    t.Field("Layouts", &InAppDesigner::Layouts).Field("Layout", &InAppDesigner::Layout).Field("step", &InAppDesigner::step);
}

void InAppDesigner::Start() {
    GameObject *templ = Layout.Get();
    if (!templ) return;
    int index = 0;
    for (const InAppDataLayout &record : Layouts) {
        GameObject *row = Instantiate(templ, transform());
        if (!row) continue;
        // Offsets count from the template's own position: with a step of (0, -100) the third row
        // sits 200 lower. The index grows only for rows really made, so a failed clone leaves no
        // gap.
        if (auto *rt = row->GetComponent<RectTransform>()) rt->anchoredPosition = rt->anchoredPosition + step * float(index);
        ++index;
        row->SetName(record.Heading);
        row->transform()->SetLocalScale(Vec3::One());
        row->SetActive(true);
        std::vector<Text *> texts;
        row->GetComponentsInChildren<Text>(texts, true);
        for (Text *text : texts) {
            const std::string &name = text->gameObject()->name();
            // Matches by part of the name, case-sensitively. The tests are independent, so a name
            // containing both "Price" and "Heading" ends up with the heading.
            if (name.find("Price") != std::string::npos) text->SetText(record.Price);
            if (name.find("Heading") != std::string::npos) text->SetText(record.Heading);
            if (name.find("Currency") != std::string::npos) text->SetText(record.CurrencyToGain);
        }
        std::vector<CoinPackPurchase *> buttons;
        row->GetComponentsInChildren<CoinPackPurchase>(buttons, true);
        for (CoinPackPurchase *b : buttons) {
            b->product_id = record.ProductId;
            b->title = record.Heading;
            b->price = record.Price;
            // The amount credited is parsed from the same text the player sees; if it parses to 0
            // or less, buy() refuses the pack.
            b->coins = shop::ParsePrice(record.CurrencyToGain);
        }
    }
    // Hidden only after the loop, so the template does not stand among the rows; this happens even
    // when Layouts is empty.
    templ->SetActive(false);
}
