// character_selection: the rider panel of the main menu. It shows one page per rider (`guns[n]`: his
// name and either his price with a buy button or the "ride" button) and his 3D model, which drives
// into view from `RightPoint` to `CenterPoint` with its wheels turning. Next and previous wrap round
// the riders; "ride" stores the rider and moves on to the level selection.
//
// Models: `Characters` (entry 0 empty). When the scene gives none, the panel makes them when it is
// created, from `character_prefabs`, as children of the centre point's parent, hidden.
//
// Purchase (buy_character): the price label's number against "total_coins". When the balance covers
// it, the rider is unlocked and chosen and the coins are debited in the same frame; otherwise nothing
// changes and the not-enough-coins notice shows (its "Detail" says the price and the balance) with
// the model hidden. A rider already owned is not bought twice.
//
// Where the stored rider number is outside the list, rider 1 is shown and becomes current.
//
// The weapon panel shows its weapon where the rider stands: while it is open this panel is hidden, and
// shown again (the rider driving in) when it closes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class Object;
}

class character_selection : public eng::Behaviour {
    ENG_COMPONENT(character_selection, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<character_selection> &t);

    std::vector<eng::Ref<eng::GameObject>> Characters;
    std::vector<eng::Ref<eng::GameObject>> guns;
    eng::Ref<eng::GameObject> CenterPoint;
    eng::Ref<eng::GameObject> RightPoint;
    float SpeedOfCharacterMovement = 2.0f;
    eng::Ref<eng::GameObject> SelectedObj;
    bool MoveToCenetr = false;
    eng::Ref<eng::GameObject> not_enough_coinobj;
    eng::Ref<eng::GameObject> bought_notice;  ///< a PurchaseBanner: what a purchase did (optional)
    eng::Ref<eng::GameObject> LevelSelectionPanel;
    int total_characters = 3;
    int current_character = 1;
    /// The models made when `Characters` is empty (entry 0 empty, like the list).
    std::vector<eng::PrefabRef> character_prefabs;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    void Next_CharacterBtn_Clicked();
    void Prev_CharacterBtn_Clicked();
    void buy_character(eng::Object *coins_req);
    void next_pressed(eng::GameObject *obj);
    void Disable_EveryThing();
    void Enable_EveryThing();
    void make_character_enable() {}
    /// Sent by the coin-pack panel after Enable_EveryThing; the rider is already back on show.
    void activate_character() {}

    /// Puts model n at the entry point, shows it and starts its drive to the centre.
    void StartDriveIn(int inNumber);
    /// Whether the rider on show has arrived (tests, pictures).
    bool Arrived() const;

private:
    void HideEverything();
    void ShowOnly(int inNumber);
    int ShowStored();
    void SetWheels(eng::GameObject *inModel, bool inTurning);

    bool mWheelsTurning = false;
};
