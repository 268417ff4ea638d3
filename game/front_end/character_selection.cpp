/*
 * Keeps `current_character`, its page in `guns` and its model in `Characters` in step; both lists
 * are indexed by rider number from 1. Enabling the panel takes the stored number, shows its page
 * and calls StartDriveIn, which only places the model and sets `MoveToCenetr`; Update then does
 * the moving and switches the wheels. Browsing changes `current_character` alone: game_data
 * receives it on enabling, on a purchase and on "ride". HideEverything also stops the drive, so a
 * rider comes back through StartDriveIn and not by showing his model alone.
 */
#include "game/front_end/character_selection.h"

#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/Shop.h"
#include "game/front_end/WheelSpinner.h"
#include "game/front_end/characters_lock_unlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

using namespace eng;

ENG_DEFINE_COMPONENT(character_selection)
void character_selection::Reflect(TypeBuilder<character_selection> &t) {
    t.Field("Characters", &character_selection::Characters)
        .Field("guns", &character_selection::guns)
        .Field("CenterPoint", &character_selection::CenterPoint)
        .Field("RightPoint", &character_selection::RightPoint)
        .Field("SpeedOfCharacterMovement", &character_selection::SpeedOfCharacterMovement)
        .Field("not_enough_coinobj", &character_selection::not_enough_coinobj)
        .Field("bought_notice", &character_selection::bought_notice)
        .Field("LevelSelectionPanel", &character_selection::LevelSelectionPanel)
        .Field("total_characters", &character_selection::total_characters)
        .Field("current_character", &character_selection::current_character)
        .Field("character_prefabs", &character_selection::character_prefabs)
        .Op("Next_CharacterBtn_Clicked", &character_selection::Next_CharacterBtn_Clicked)
        .Op("Prev_CharacterBtn_Clicked", &character_selection::Prev_CharacterBtn_Clicked)
        .Op("buy_character", &character_selection::buy_character)
        .Op("next_pressed", &character_selection::next_pressed)
        .Op("Disable_EveryThing", &character_selection::Disable_EveryThing)
        .Op("Enable_EveryThing", &character_selection::Enable_EveryThing)
        .Op("make_character_enable", &character_selection::make_character_enable)
        .Op("activate_character", &character_selection::activate_character);
}

namespace {
// Index 0 is refused like one past the end, since entry 0 is a placeholder. Callers get null for a
// bad number or an empty entry and need no range check of their own.
GameObject *At(const std::vector<Ref<GameObject>> &inList, int inIndex) {
    return inIndex >= 1 && inIndex < (int)inList.size() ? inList[inIndex].Get() : nullptr;
}
} // namespace

// Fills `Characters` only when the scene gave no model at all; a single one set there keeps the
// prefabs from being used. This has to happen before OnEnable, which looks the first model up in
// the list.
void character_selection::Awake() {
    bool any = false;
    for (const Ref<GameObject> &c : Characters) any |= bool(c);
    if (any || character_prefabs.empty()) return;
    GameObject *centre = CenterPoint.Get();
    GameObject *entry = RightPoint.Get();
    if (!centre || !entry) {
        Log::Warning("character_selection on '{}': no CenterPoint or RightPoint, so no rider models", gameObject()->name());
        return;
    }
    // Sized like the prefab list so that model n stays at index n. A missing prefab leaves its
    // entry empty, and that rider then has a page but no model.
    Characters.assign(character_prefabs.size(), Ref<GameObject>());
    for (size_t i = 1; i < character_prefabs.size(); ++i) {
        if (!character_prefabs[i]) continue;
        const Prefab &prefab = *character_prefabs[i].get();
        GameObject *model = Instantiate(prefab, centre->transform()->parent());
        if (!model) continue;
        // Named as its prefab names it: "BikeShow_2", not a clone's name.
        if (std::string name = model->name(); name.size() > 7 && name.ends_with("(Clone)")) model->SetName(name.substr(0, name.size() - 7));
        // Waits hidden at the entry point until StartDriveIn picks it.
        model->transform()->SetPosition(entry->transform()->position());
        model->SetActive(false);
        Characters[i] = model;
    }
}

// Clearing `MoveToCenetr` keeps Update from driving a hidden model. `SelectedObj` and
// `current_character` are left alone, so Enable_EveryThing can bring the same rider back.
void character_selection::HideEverything() {
    for (const Ref<GameObject> &g : guns) shop::Show(g, false);
    for (const Ref<GameObject> &c : Characters) shop::Show(c, false);
    MoveToCenetr = false;
}

void character_selection::ShowOnly(int inNumber) {
    for (int i = 1; i < (int)guns.size(); ++i) shop::Show(guns[i], i == inNumber);
}

// Returns the stored rider after forcing it into the range of `guns`: with four entries (0 to 3) a
// stored 3 stays 3, while 0 or 7 becomes 1.
int character_selection::ShowStored() {
    int n = game_data::Instance()->ist_character_no();
    if (n < 1 || n >= (int)guns.size()) n = 1;
    ShowOnly(n);
    current_character = n;
    return n;
}

void character_selection::OnEnable() {
    HideEverything();
    shop::RefreshCounters();
    const int n = ShowStored();
    // Written back because ShowStored may have replaced an out-of-range number; game_data then
    // names the rider really on show.
    game_data::Instance()->ist_character_no(current_character);
    shop::Show(At(guns, n), true);
    StartDriveIn(n);
}

// Puts the current rider at the entry point again and restarts his drive.
void character_selection::Start() {
    shop::Show(At(guns, current_character), true);
    StartDriveIn(current_character);
}

void character_selection::OnDisable() { HideEverything(); }

// With no model for the number, the previous one still leaves and `SelectedObj` becomes empty,
// which Update and Arrived both check for.
void character_selection::StartDriveIn(int inNumber) {
    GameObject *model = At(Characters, inNumber);
    // The rider who was on show leaves the stage: two models must never stand on the centre at once.
    if (GameObject *previous = SelectedObj.Get(); previous && previous != model) {
        // Stopped before hiding, or the spinner would still be enabled when this model is next
        // shown.
        SetWheels(previous, false);
        previous->SetActive(false);
    }
    SelectedObj = model;
    if (!model) {
        MoveToCenetr = false;
        return;
    }
    // Without an entry point the model drives from wherever it stands.
    if (GameObject *entry = RightPoint.Get()) model->transform()->SetPosition(entry->transform()->position());
    model->SetActive(true);
    MoveToCenetr = true;
    // Makes Update call SetWheels on the first moving frame, even if the last drive was cut short
    // with the wheels turning.
    mWheelsTurning = false;
}

void character_selection::SetWheels(GameObject *inModel, bool inTurning) {
    if (!inModel) return;
    if (auto *w = inModel->GetComponent<WheelSpinner>()) {
        // The wheels get the drive's own speed, so they roll without seeming to slip.
        w->speed = SpeedOfCharacterMovement;
        w->SetEnabled(inTurning);
    }
}

// The limit is on the squared distance: 1e-10 means within 0.00001 units of the centre. Update
// uses the same limit to stop the wheels.
bool character_selection::Arrived() const {
    const GameObject *model = SelectedObj.Get();
    const GameObject *centre = CenterPoint.Get();
    if (!model || !centre) return false;
    return (model->transform()->position() - centre->transform()->position()).LengthSq() < 1e-10f;
}

void character_selection::Update() {
    if (!MoveToCenetr) return;
    GameObject *model = SelectedObj.Get();
    GameObject *centre = CenterPoint.Get();
    if (!model || !centre) return;
    Transform *t = model->transform();
    const Vec3 target = centre->transform()->position();
    // `MoveToCenetr` stays set after arrival, so this test runs each frame and the model sets off
    // again if the centre point is moved.
    if ((t->position() - target).LengthSq() < 1e-10f) {
        if (mWheelsTurning) {
            SetWheels(model, false);
            mWheelsTurning = false;
        }
        return;
    }
    if (!mWheelsTurning) {
        SetWheels(model, true);
        mWheelsTurning = true;
    }
    t->SetPosition(MoveTowards(t->position(), target, SpeedOfCharacterMovement * Time::deltaTime()));
    // Tested again after the step so that the wheels stop in the frame of arrival and not one
    // later.
    if ((t->position() - target).LengthSq() < 1e-10f) {
        SetWheels(model, false);
        mWheelsTurning = false;
    }
}

void character_selection::Next_CharacterBtn_Clicked() {
    shop::Show(At(guns, current_character), false);
    // With three riders, 3 + 1 = 4 is past the end and becomes 1. The old page is hidden before
    // the number changes, since the number is what finds it.
    current_character = current_character + 1 > total_characters ? 1 : current_character + 1;
    shop::Show(At(guns, current_character), true);
    StartDriveIn(current_character);
    shop::Click();
}

void character_selection::Prev_CharacterBtn_Clicked() {
    shop::Show(At(guns, current_character), false);
    // The reverse wrap: from rider 1, 1 - 1 = 0 is below the first and becomes `total_characters`.
    current_character = current_character - 1 < 1 ? total_characters : current_character - 1;
    shop::Show(At(guns, current_character), true);
    StartDriveIn(current_character);
    shop::Click();
}

// The order of the tests matters: Spend is reached only with a readable price and a rider not yet
// owned, so neither an unreadable label nor a second press costs coins. Each outcome ends with the
// click sound.
void character_selection::buy_character(Object *coins_req) {
    const int32_t price = shop::PriceOn(coins_req);
    const auto unlockKey = Keys::characters_unlocked_(current_character);
    if (price < 0) {
        Log::Error("character_selection: rider {}'s price label does not hold a price; nothing bought", current_character);
    } else if (Prefs::GetInt(unlockKey) != 0) {
        // Owned already (the buy button lives on the locked side): nothing to pay for.
    } else if (shop::Spend(price)) {
        // The unlock, the choice and the debit land in this frame's store commit together.
        Prefs::SetInt(unlockKey, 1);
        game_data::Instance()->ist_character_no(current_character);
        // Hiding the page and showing it again makes its characters_lock_unlock run OnEnable and
        // read the key written above; without this the page would keep its locked side. The key
        // must therefore be set first.
        for (int i = 1; i < (int)guns.size(); ++i) shop::Show(guns[i], false);
        shop::Show(At(guns, current_character), true);
        shop::RefreshCounters();
        Log::Info("shop: rider {} bought for {} coins, {} left", current_character, price, shop::Balance());
        shop::AnnouncePurchase(bought_notice, fmt::format("{} is yours, for {} coins.", shop::NameOn(At(guns, current_character)), shop::FormatCoins(price)));
    } else if (not_enough_coinobj) {
        shop::ShowNotEnoughCoins(not_enough_coinobj, price, shop::Balance());
        // Enable_EveryThing shows the model again, driving in from the entry point.
        if (GameObject *model = At(Characters, current_character)) model->SetActive(false);
    }
    shop::Click();
}

void character_selection::next_pressed(GameObject *) {
    for (int i = 1; i < (int)guns.size(); ++i) shop::Show(guns[i], false);
    // Stored before the panel goes inactive; that runs OnDisable, which hides the pages and models
    // ahead of the level selection.
    game_data::Instance()->ist_character_no(current_character);
    gameObject()->SetActive(false);
    shop::Show(LevelSelectionPanel, true);
    shop::Click();
}

void character_selection::Disable_EveryThing() { HideEverything(); }

void character_selection::Enable_EveryThing() {
    // The rider the player was looking at (perhaps about to buy him) comes back, not the stored one:
    // the page on show and `current_character` must agree.
    int n = current_character;
    // A current number with no entry in `guns` falls back to the stored rider, and ShowStored then
    // updates `current_character` to match.
    if (n < 1 || n >= (int)guns.size()) n = ShowStored();
    ShowOnly(n);
    StartDriveIn(n);
}
