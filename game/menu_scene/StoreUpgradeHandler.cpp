/*
 * Sells one upgrade in steps, with the saved step count as its record of progress. StepsOwned
 * reads and range-checks that count, Fill turns it into a bar value, and both ShowProgress and
 * OnButtonDown go through them, so no count is cached between presses. A purchase takes the coins
 * through TotalCurrency::Static, saves the next count and redraws.
 */
#include "game/menu_scene/StoreUpgradeHandler.h"

#include "game/framework/KestButton.h"
#include "game/menu_scene/MenuPanels.h"
#include "game/menu_scene/TotalCurrency.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <algorithm>

using namespace eng;

ENG_DEFINE_COMPONENT(StoreUpgradeHandler)

void StoreUpgradeHandler::Reflect(TypeBuilder<StoreUpgradeHandler> &t) {
    t.Field("purchaseCurrency", &StoreUpgradeHandler::purchaseCurrency)
        .Field("ProgressFillAmount", &StoreUpgradeHandler::ProgressFillAmount)
        .Field("ProgressFill", &StoreUpgradeHandler::ProgressFill)
        .Field("CurrentUpgradeCurrency", &StoreUpgradeHandler::CurrentUpgradeCurrency)
        .Field("BuyButtonName", &StoreUpgradeHandler::BuyButtonName)
        .Field("NoCurrenPopUp", &StoreUpgradeHandler::NoCurrenPopUp)
        .Field("OnCompleteDisableObject", &StoreUpgradeHandler::OnCompleteDisableObject)
        .Field("onCompleteStringText", &StoreUpgradeHandler::onCompleteStringText)
        .Field("stringToWriteOnComplete", &StoreUpgradeHandler::stringToWriteOnComplete)
        .Field("DeactivateMenu", &StoreUpgradeHandler::DeactivateMenu)
        .Op("ShowProgress", &StoreUpgradeHandler::ShowProgress);
}

// A panel hears presses only while enabled; the redraw picks up a count saved while it was off.
void StoreUpgradeHandler::OnEnable() {
    KestButton::buttonDown.Subscribe<&StoreUpgradeHandler::OnButtonDown>(this);
    ShowProgress();
}

void StoreUpgradeHandler::OnDisable() { KestButton::buttonDown.Unsubscribe<&StoreUpgradeHandler::OnButtonDown>(this); }

int StoreUpgradeHandler::StepsOwned() const {
    const int steps = PlayerPrefs::GetInt(name(), 0);
    // Entry 0 of the list stands for no steps, so 5 entries allow counts 0 to 4: a saved 7 reads
    // as 4, a saved −2 as 0. An empty list makes this −1, which the max below raises to 0 so that
    // clamp gets a valid range. The stored value isn't rewritten.
    const int last = (int)ProgressFillAmount.size() - 1;
    if (steps < 0 || steps > std::max(last, 0)) {
        const int used = std::clamp(steps, 0, std::max(last, 0));
        Log::Warning("saved upgrade steps \"{}\" = {} are not 0 to {}; reading {}", name(), steps, std::max(last, 0), used);
        return used;
    }
    return steps;
}

float StoreUpgradeHandler::Fill() const {
    const int s = StepsOwned();
    return s > 0 && s < (int)ProgressFillAmount.size() ? ProgressFillAmount[(size_t)s] : 0.0f;
}

void StoreUpgradeHandler::ShowProgress() {
    const int s = StepsOwned();
    const float fill = Fill();
    if (Image *bar = ProgressFill.Get()) bar->SetFillAmount(fill);
    if (fill >= 1.0f) {
        MenuPanels::SetActive(OnCompleteDisableObject, false);
        if (Text *t = onCompleteStringText.Get()) t->SetText(stringToWriteOnComplete);
    }
    // With every step bought there is no next price; the clamp then shows the last one instead of
    // reading past the list.
    if (Text *price = CurrentUpgradeCurrency.Get(); price && !purchaseCurrency.empty())
        price->SetText(fmt::format("{}", purchaseCurrency[(size_t)std::clamp(s, 0, (int)purchaseCurrency.size() - 1)]));
}

void StoreUpgradeHandler::OnButtonDown(const Sender &obj, const KestEventArgs &) {
    // An empty name would be found in every text and make the panel answer every press.
    if (BuyButtonName.empty() || obj.Text().find(BuyButtonName) == std::string_view::npos) return;
    if (Fill() == 1.0f || purchaseCurrency.empty()) return;
    TotalCurrency *coins = TotalCurrency::Static;
    if (!coins) return;
    const int s = StepsOwned();
    // With prices {500, 1000, 2000} and one step owned, entry 1 is charged: 1000 is taken and the
    // count becomes 2.
    const int price = purchaseCurrency[(size_t)std::clamp(s, 0, (int)purchaseCurrency.size() - 1)];
    if (coins->totalCurrency < price) {
        // An inactive notice is switched on; one still active from an earlier showing is tweened
        // instead.
        if (GameObject *notice = NoCurrenPopUp.Get(); notice && notice->activeSelf())
            MenuPanels::Tween("InsufficientPopUp");
        else
            MenuPanels::SetActive(NoCurrenPopUp, true);
        MenuPanels::Tween("Store");
        return;
    }
    coins->SubtractCurrency(price);
    PlayerPrefs::SetInt(name(), s + 1);
    Log::Info("store: {} step {} bought for {}", name(), s + 1, price);
    // Has to follow the SetInt, since it reads the count back from the store.
    ShowProgress();
}
