/*
 * Runs the rider selection around one number, playerIndex: stepping, buying and enabling change or
 * use it and then call updateInfo, which wraps it, redraws the panel and saves it. Ownership and
 * the chosen rider live in Prefs, so they outlast the panel and RiderShowcase can read them too.
 * Button clicks arrive in OnButtonClick by object name, and the select button's own label decides
 * whether a press selects or buys. Popups and panels trade places through paired menu tweens, so
 * each way out of a popup has to raise the same pair that opened it.
 */
#include "game/menu_scene/PlayerSelectionMenu.h"

#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"
#include "game/menu_scene/MenuPanels.h"
#include "game/menu_scene/TotalCurrency.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

using namespace eng;

ENG_DEFINE_COMPONENT(PlayerSelectionMenu)

void players::Reflect(RecordBuilder<players> &r) {
    r.Field("playerObject", &players::playerObject)
        .Field("price", &players::price)
        .Field("percentage", &players::percentage)
        .Field("info", &players::info);
}

void PlayerSelectionMenu::Reflect(TypeBuilder<PlayerSelectionMenu> &t) {
    t.Field("AllPlayers", &PlayerSelectionMenu::AllPlayers)
        .Field("playerIndex", &PlayerSelectionMenu::playerIndex)
        .Field("priceText", &PlayerSelectionMenu::priceText)
        .Field("popUpPriceText", &PlayerSelectionMenu::popUpPriceText)
        .Field("selectButtonText", &PlayerSelectionMenu::selectButtonText)
        .Field("infoTexts", &PlayerSelectionMenu::infoTexts)
        .Field("FillImages", &PlayerSelectionMenu::FillImages)
        .Field("SelectionMenu", &PlayerSelectionMenu::SelectionMenu)
        .Field("PurchacePopUp", &PlayerSelectionMenu::PurchacePopUp)
        .Field("InsufficientFundPopUp", &PlayerSelectionMenu::InsufficientFundPopUp)
        .Field("LevelSelect", &PlayerSelectionMenu::LevelSelect)
        .Field("WatchVideoObj", &PlayerSelectionMenu::WatchVideoObj)
        .Field("MainMenu", &PlayerSelectionMenu::MainMenu)
        .Op("OnNext", &PlayerSelectionMenu::OnNext)
        .Op("OnPrevious", &PlayerSelectionMenu::OnPrevious)
        .Op("OnSelectPress", &PlayerSelectionMenu::OnSelectPress)
        .Op("OnPlayerConfirmation", &PlayerSelectionMenu::OnPlayerConfirmation)
        .Op("updateInfo", &PlayerSelectionMenu::updateInfo)
        .Op("limitBoundsForIndex", &PlayerSelectionMenu::limitBoundsForIndex);
}

namespace {
void SetLabel(const Ref<Text> &inLabel, std::string_view inText) {
    if (Text *t = inLabel.Get()) t->SetText(inText);
}
// A missing label reads as an empty string, which matches neither word in OnSelectPress, so the
// press does nothing.
std::string LabelOf(const Ref<Text> &inLabel) {
    const Text *t = inLabel.Get();
    return t ? t->text : std::string();
}
void TweenCall(std::string_view inName) {
    if (KestEvents::KestTweenCall.HasSubscribers()) KestEvents::KestTweenCall.Raise(inName);
}
/// The balance the purchase compares with: the counter's, or the store's when the scene has none.
int Balance() { return TotalCurrency::Static ? TotalCurrency::Static->getCurrencyCount() : Prefs::GetInt(Keys::TotalCurrency); }
} // namespace

// Static, so that RiderShowcase can ask without a selection panel at hand.
bool PlayerSelectionMenu::IsOwned(int inIndex) { return Prefs::GetInt(Keys::Player_Pucharse_status_of_(inIndex)) == 1; }

void PlayerSelectionMenu::OnEnable() {
    Kest::OnEnable();
    // Written before the ownership test below, so the fallback to rider 0 lands on an owned rider.
    Prefs::SetInt(Keys::Player_Pucharse_status_of_(0), 1);
    // The rider chosen before, if he is one of ours and owned; else the first.
    const int chosen = Prefs::GetInt(Keys::PlayerIndex, 0);
    // updateInfo also saves riders who were only looked at, so the saved index may be unowned.
    // With four riders, a saved 5 is out of range and a saved 2 that was never bought is refused;
    // both open on 0.
    playerIndex = chosen >= 0 && chosen < (int)AllPlayers.size() && IsOwned(chosen) ? chosen : 0;
    updateInfo();
    MenuPanels::SetActive(PurchacePopUp, false);
    MenuPanels::SetActive(InsufficientFundPopUp, false);
    MenuPanels::SetActive(SelectionMenu, true);
    Log::Info("menu: riders ({} on show)", playerIndex);
}

// Wraps one step past either end: with four riders, 4 becomes 0 and -1 becomes 3. The size is cast
// to int before the subtraction, so an empty list compares with -1 instead of a huge unsigned
// number, and the index ends at 0.
void PlayerSelectionMenu::limitBoundsForIndex() {
    if (playerIndex > (int)AllPlayers.size() - 1) playerIndex = 0;
    if (playerIndex < 0) playerIndex = AllPlayers.empty() ? 0 : (int)AllPlayers.size() - 1;
}

void PlayerSelectionMenu::HideAllPreviews() {
    for (const players &p : AllPlayers) MenuPanels::SetActive(p.playerObject, false);
}

// Wraps the index first, since everything after it indexes AllPlayers. The previews are hidden
// before the empty check, and only the current rider's is switched on again, so two riders don't
// show at once.
void PlayerSelectionMenu::updateInfo() {
    limitBoundsForIndex();
    HideAllPreviews();
    if (AllPlayers.empty()) return;
    const players &p = AllPlayers[(size_t)playerIndex];
    SetLabel(priceText, fmt::format("{}", p.price));
    SetLabel(popUpPriceText, fmt::format("Do you want to purchace this for {}?", p.price));
    // Both loops check the rider's own list, which may be shorter than the row of labels or bars;
    // those left over keep what they show.
    for (size_t i = 0; i < infoTexts.size(); ++i)
        if (i < p.info.size()) SetLabel(infoTexts[i], p.info[i]);
    for (size_t i = 0; i < FillImages.size(); ++i)
        if (Image *img = FillImages[i].Get(); img && i < p.percentage.size()) img->SetFillAmount(p.percentage[i]);
    // Replaces the price written above when the rider is owned. The button words are more than
    // display: OnSelectPress searches for "select" and "Buy", so a change of wording has to be
    // made there too.
    if (IsOwned(playerIndex)) {
        SetLabel(selectButtonText, "select");
        SetLabel(priceText, "Purchased");
    } else {
        SetLabel(selectButtonText, "Buy");
    }
    MenuPanels::SetActive(p.playerObject, true);
    // Saved whether or not the rider is owned, which is why OnEnable and RiderShowcase test
    // ownership when they read it back.
    Prefs::SetInt(Keys::PlayerIndex, playerIndex);
}

void PlayerSelectionMenu::OnNext() {
    // The index may be one past the end here; updateInfo wraps it before use.
    ++playerIndex;
    updateInfo();
}

void PlayerSelectionMenu::OnPrevious() {
    --playerIndex;
    updateInfo();
}

void PlayerSelectionMenu::OnSelectPress() {
    const std::string label = LabelOf(selectButtonText);
    if (label.find("select") != std::string::npos) {
        MenuPanels::Tween("LevelSelection");
        MenuPanels::Tween("PlayerSelection");
        // MenuBackButton slides the rider selection back in only if the previous menu is
        // PlaySelections.
        MenuPanels::Set(MenuStates::LevelSelection, MenuStates::PlaySelections);
        MenuPanels::SetActive(LevelSelect, true);
    } else if (label.find("Buy") != std::string::npos) {
        const int price = AllPlayers.empty() ? 0 : AllPlayers[(size_t)playerIndex].price;
        // A balance equal to the price is enough: 500 coins for a price of 500 opens the purchase
        // question.
        if (price > Balance())
            MenuPanels::Show(InsufficientFundPopUp, "PlayerSelectInfficient");
        else
            MenuPanels::Show(PurchacePopUp, "PlayerSelectBuy");
        // Slides the selection away under either popup. The "PYes", "PNo" and "backToplayerMenu"
        // clicks raise this tween again to bring it back.
        MenuPanels::Tween("PlayerSelection");
    }
}

// The balance was compared in OnSelectPress before the question opened; this step records the
// ownership and takes the price.
void PlayerSelectionMenu::OnPlayerConfirmation() {
    Prefs::SetInt(Keys::Player_Pucharse_status_of_(playerIndex), 1);
    const int price = AllPlayers.empty() ? 0 : AllPlayers[(size_t)playerIndex].price;
    // Follows the same choice as Balance(), so the amount is taken from where it was compared.
    if (TotalCurrency::Static)
        TotalCurrency::Static->SubtractCurrency(price);
    else
        Prefs::SetInt(Keys::TotalCurrency, Prefs::GetInt(Keys::TotalCurrency) - price);
    Log::Info("menu: rider {} bought for {}", playerIndex, price);
    // Turns the button from "Buy" to "select" and the price to "Purchased".
    updateInfo();
}

void PlayerSelectionMenu::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    const std::string_view name = sender.Text();
    if (name == "Next" || name == "Previous") {
        TweenCall("PricePopUp");
        TweenCall("SelectPoPUp");
        if (name == "Next")
            OnNext();
        else
            OnPrevious();
    } else if (name == "Select") {
        OnSelectPress();
    } else if (name == "PYes") {
        OnPlayerConfirmation();
        MenuPanels::Tween("PlayerSelectBuy");
        MenuPanels::Tween("PlayerSelection");
    } else if (name == "PNo") {
        MenuPanels::Tween("PlayerSelectBuy");
        MenuPanels::Tween("PlayerSelection");
    } else if (name == "backToplayerMenu") {
        MenuPanels::Tween("PlayerSelection");
        MenuPanels::Tween("PlayerSelectInfficient");
    } else if (name == "FreeCoin") {
        // With PlaySelections as the previous menu, the back action returns from the offer to this
        // panel, not to the main menu.
        MenuPanels::Set(MenuStates::FreeCoinsScene, MenuStates::PlaySelections);
        MenuPanels::Tween("PlayerSelection");
        MenuPanels::Show(WatchVideoObj, "FreeCurrency");
    }
}
