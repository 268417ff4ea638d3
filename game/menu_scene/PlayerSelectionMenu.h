// PlayerSelectionMenu: the rider selection of the menu scene. It shows one rider at a time (his 3D
// preview, price, information lines and statistic bars), steps through them with "Next" and
// "Previous" (wrapping round), and either selects the rider on show ("select", on to the level
// selection) or buys him ("Buy": the purchase question when the balance covers the price, else the
// not-enough-coins notice). "PYes" buys: the rider is owned from then on ("Player_Pucharse_status_of_"
// + index = 1) and the price leaves the balance (TotalCurrency). The first rider is always owned.
//
// Every refresh saves the rider on show as "PlayerIndex", which the level scenes of this menu ride.
// When the panel is enabled it opens on that rider if he is owned (on the first otherwise), so
// opening the panel again never quietly swaps the rider who was chosen.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
} // namespace eng

/// One rider of the selection.
class players {
public:
    static void Reflect(eng::RecordBuilder<players> &r);
    eng::Ref<eng::GameObject> playerObject;
    int price = 0;
    /// One fill amount (0..1) per statistic bar.
    std::vector<float> percentage;
    /// One line per information text.
    std::vector<std::string> info;
};

class PlayerSelectionMenu : public Kest {
    ENG_COMPONENT(PlayerSelectionMenu, Kest)
public:
    static void Reflect(eng::TypeBuilder<PlayerSelectionMenu> &t);

    std::vector<players> AllPlayers;
    int playerIndex = 0;
    eng::Ref<eng::Text> priceText;
    eng::Ref<eng::Text> popUpPriceText;
    eng::Ref<eng::Text> selectButtonText;
    std::vector<eng::Ref<eng::Text>> infoTexts;
    std::vector<eng::Ref<eng::Image>> FillImages;
    eng::Ref<eng::GameObject> SelectionMenu;
    eng::Ref<eng::GameObject> PurchacePopUp;
    eng::Ref<eng::GameObject> InsufficientFundPopUp;
    eng::Ref<eng::GameObject> LevelSelect;
    eng::Ref<eng::GameObject> WatchVideoObj;
    /// Not used (kept for the scene data's shape).
    eng::Ref<eng::GameObject> MainMenu;

    void OnEnable() override;
    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;

    /// Step the rider on show and refresh, without the popup tweens.
    void OnNext();
    void OnPrevious();
    void OnSelectPress();
    void OnPlayerConfirmation();
    void updateInfo();
    void limitBoundsForIndex();
    /// Whether rider `inIndex` is owned.
    static bool IsOwned(int inIndex);
    /// Hides every rider's preview object.
    void HideAllPreviews();
};
