// The menu scene's behaviours on small scenes of their own, where a rule is easier to see than in the
// whole menu: level buttons made from a template, the unlock rules and stars, gated and rewarded
// unlocks, the coin streak, the stars a finish earns, the world level's choices, the balance's limits.
#include "MenuFixture.h"

#include "game/framework/GameStatics.h"
#include "game/framework/KestButton.h"
#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/menu_scene/CoinsUiPunch.h"
#include "game/menu_scene/LevelButtonCreator.h"
#include "game/menu_scene/LevelNames.h"
#include "game/menu_scene/LevelStars.h"
#include "game/menu_scene/LevelUnLocker.h"
#include "game/menu_scene/TotalCurrency.h"
#include "game/menu_scene/UnlockLevel.h"
#include "game/menu_scene/videoUnlockLevel.h"
#include "game/ride/GameController.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"

#include <limits>

using namespace eng;

namespace {

// Adds nothing to MenuFixture; it gives these tests a suite name of their own.
class MenuBehaviours : public MenuFixture {};

/// A world panel with a creator and its template card (ids: panel 1, template 2).
std::string PanelWithCards(int inFirst, int inCount, const char *inExtra = "") {
    // inCount is the number of cards wanted including the template, and inFirst reaches the
    // creator only through the template's name, "Level_9" for 9. inExtra goes in after the panel
    // as a further child of the canvas, so it must begin with a comma.
    return std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": 1, "name": "Levels", "components": [{"type": "RectTransform"}, {"type": "LevelButtonCreator", "FirstButton": 2, "ObjToCreateCount": )") +
           std::to_string(inCount) + R"(}],
         "children": [{"id": 2, "prefab": "prefabs/ui/LevelCard.json", "name": "Level_)" +
           std::to_string(inFirst) + R"(", "set": {"LevelUnLocker": {"levelScenePrefix": "Forest"}}}]})" + inExtra + "]}]}";
}

} // namespace

TEST_F(MenuBehaviours, TheCreatorMakesNButtonsNumberedOnFromTheTemplate) {
    // Eight cards from 9 are Level_9 to Level_16: the template itself and seven copies.
    LoadSceneJson(PanelWithCards(9, 8));
    Step(1);
    auto *creator = FindObjectOfType<LevelButtonCreator>();
    Transform *levels = Find("Levels")->transform();
    ASSERT_EQ(levels->childCount(), 8);
    // Checks the order of the children as well as their names: child 0 is the template and the
    // copies follow by number.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(levels->GetChild(i)->gameObject()->name(), "Level_" + std::to_string(9 + i));
    EXPECT_EQ(creator->startingNumber, 10);
    // The creator works on its own fields, so after the run the count no longer reads 8 but 18,
    // and startingNumber has gone from the template's 9 to 10. Neither still holds what the scene
    // set.
    EXPECT_EQ(creator->ObjToCreateCount, 8 + 9 + 1);
    EXPECT_TRUE(creator->DoOnce);
    // Calling it again by hand must add nothing, because DoOnce was set by the first run.
    // Otherwise the panel would fill with further cards.
    creator->CreateButtons();
    EXPECT_EQ(levels->childCount(), 8) << "once only";
}

TEST_F(MenuBehaviours, ATemplateNamedWithoutANumberMakesNothing) {
    LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Levels", "components": [{"type": "RectTransform"}, {"type": "LevelButtonCreator", "FirstButton": 2, "ObjToCreateCount": 4}],
         "children": [{"id": 2, "name": "LevelTemplate", "components": [{"type": "RectTransform"}]}]}]}]})");
    Step(1);
    // The one child is the template. With no number at the end of its name there is nothing to
    // count on from, so no copies are made even though four were asked for.
    EXPECT_EQ(Find("Levels")->transform()->childCount(), 1);
}

TEST_F(MenuBehaviours, UnlockRulesAndStarsByTheLevelKeys) {
    // keys is what the save holds before the scene loads. open and stars are what the card for
    // level must then show.
    struct Row {
        const char *name;
        std::vector<std::pair<int, int>> keys;  // level, stars saved
        int level;
        bool open;
        int stars;
    };
    // A card is open if it is the world's first, if the level before it has stars, or if it has
    // stars of its own. With level 9 at 2 stars, card 10 opens with none of its own. With only
    // level 11 at 3 stars, card 11 opens although 10 was never played. Counts are held to 0..3, so
    // 7 shows 3 stars and -4 neither opens the card nor lights a star.
    const Row rows[] = {
        {"the world's first card, nothing saved", {}, 9, true, 0},
        {"the next card, nothing saved", {}, 10, false, 0},
        {"two stars before it open it", {{9, 2}}, 10, true, 0},
        {"its own stars show", {{9, 3}, {10, 2}}, 10, true, 2},
        {"stars without a played level before it (a rewarded unlock): open", {{11, 3}}, 11, true, 3},
        {"a count out of range reads clamped", {{9, 1}, {10, 7}}, 10, true, 3},
        {"a negative count reads as none", {{11, -4}}, 11, false, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Stars saved for one row would open cards in the next, so the store is emptied before
        // each row is written. The scene is loaded after that, for the cards to read the new keys.
        store().DeleteAll();
        for (auto [level, stars] : r.keys) Prefs::SetInt(Keys::Level_(level), stars);
        // Four cards from 9 reach to 12, enough for the rows that ask about level 11.
        LoadSceneJson(PanelWithCards(9, 4));
        // Longer than the fifth of a second the stars wait, so awardedStars is filled in by the
        // time it is read.
        StepSeconds(0.3);
        auto *card = Find("Level_" + std::to_string(r.level))->GetComponent<LevelUnLocker>();
        EXPECT_EQ(card->IsOpen(), r.open);
        EXPECT_EQ(card->awardedStars, r.stars);
        // Counts the star objects that are switched on, to make sure the picture agrees with the
        // awardedStars number.
        int lit = 0;
        for (auto &s : card->Stars) lit += s.Get()->activeSelf();
        EXPECT_EQ(lit, r.stars);
        EXPECT_EQ(card->lockButton.Get()->activeSelf(), !r.open);
        EXPECT_EQ(card->buttonImage.Get()->raycastTarget, r.open) << "a locked card's face takes no touches";
        // The image object is renamed to the scene it stands for, the prefix "Forest" followed by
        // the card's name. That is the form LevelNames takes apart into a world and a level.
        EXPECT_EQ(card->buttonImage.Get()->gameObject()->name(), "ForestLevel_" + std::to_string(r.level));
        EXPECT_EQ(card->levelCount.Get()->text, std::to_string(r.level));
    }
}

TEST_F(MenuBehaviours, ShowStarsWaitsAFifthOfASecond) {
    // Saved before the scene loads, so the 0 read at first comes from the wait and not from a
    // missing key.
    Prefs::SetInt(Keys::Level_(9), 3);
    LoadSceneJson(PanelWithCards(9, 2));
    StepSeconds(0.1);
    EXPECT_EQ(Find("Level_9")->GetComponent<LevelUnLocker>()->awardedStars, 0);
    // 0.1 + 0.15 = 0.25 s, so the two checks fall on either side of 0.2 s.
    StepSeconds(0.15);
    EXPECT_EQ(Find("Level_9")->GetComponent<LevelUnLocker>()->awardedStars, 3);
}

// This gate is stricter than the level cards: it wants the saved value to be 1, so 2 or 3 keep it
// shut just as 0 does, where a card would open on them.
TEST_F(MenuBehaviours, AGatedButtonOpensOnExactlyOne) {
    for (int value : {0, 1, 2, 3}) {
        SCOPED_TRACE(value);
        store().DeleteAll();
        Prefs::SetInt(Keys::Level_(4), value);
        // The cover is loaded hidden, so for a closed gate the behaviour has to switch it on
        // itself.
        LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Gate", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "KestButton"},
                                           {"type": "UnlockLevel", "BlackImage": 5, "PreLevelName": "Level_4"}]},
            {"id": 5, "name": "Cover", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
        Step(1);
        EXPECT_EQ(ObjAny("Cover")->activeSelf(), value != 1);
        // Cover and button must move together: covered means the button is disabled, uncovered
        // means it can be pressed.
        EXPECT_EQ(Find("Gate")->GetComponent<KestButton>()->enabled(), value == 1);
    }
}

TEST_F(MenuBehaviours, AnAllLevelsBuildGivesEveryLevelThreeStars) {
    const char *scene = R"({"objects": [{"name": "All", "components": [{"type": "AllLevelsUnlock"}]}]})";
    // The product name decides, and the scene is the same both times. The first load, without
    // "allLevels" in the name, must write nothing.
    device.productName = "Throttle";
    LoadSceneJson(scene);
    EXPECT_FALSE(Prefs::HasKey(Keys::Level_(0)));
    device.productName = "Throttle allLevels";
    // The stars are there as soon as the scene has loaded, with no frame run.
    LoadSceneJson(scene);
    // Samples both ends of the range 0..79 and two levels between. The check on 80 below shows
    // that the writing stops there.
    for (int i : {0, 1, 40, 79}) EXPECT_EQ(Prefs::GetInt(Keys::Level_(i)), 3) << i;
    EXPECT_FALSE(Prefs::HasKey(Keys::Level_(80)));
}

TEST_F(MenuBehaviours, TwoRewardedUnlocksFromAFreshStart) {
    // The ##### in the info text is the placeholder that the offered level's name replaces. The
    // level menu starts hidden so that its opening after the reward can be seen.
    LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": 1, "name": "Levels", "active": false, "components": [{"type": "RectTransform"}]},
        {"name": "Offer", "components": [{"type": "RectTransform"}, {"type": "videoUnlockLevel", "infoText": 3, "buttonText": 4, "LevelSelMenu": 1}],
         "children": [{"id": 3, "name": "Info", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Unlock ##### now"}]},
                      {"id": 4, "name": "ButtonText", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})");
    Step(1);
    EXPECT_EQ(Label("ButtonText"), "Not Available NOW") << "no video can be shown";
    EXPECT_EQ(Label("Info"), "Unlock Level_2 now");
    auto *offer = ObjAny("Offer")->GetComponent<videoUnlockLevel>();
    // Called directly in place of a finished video. It saves three stars for the offered level,
    // moves the offer on to the next one, hides the panel and opens the level menu.
    offer->OnVideoWatched();
    EXPECT_FALSE(ObjAny("Offer")->activeSelf());
    EXPECT_TRUE(ObjAny("Levels")->activeSelf());
    // The name is put into the text by replacing #####, so the placeholder has to come back when
    // the panel is hidden. If "Level_2" stayed in the text, the next opening would have nothing to
    // replace.
    EXPECT_EQ(Label("Info"), "Unlock ##### now") << "the placeholder is back while the panel is away";
    ObjAny("Offer")->SetActive(true);
    EXPECT_EQ(Label("Info"), "Unlock Level_3 now");
    offer->OnVideoWatched();
    EXPECT_EQ(Prefs::GetInt(Keys::Level_(2)), 3);
    EXPECT_EQ(Prefs::GetInt(Keys::Level_(3)), 3);
    // Two rewards move the offer from Level_2 to Level_4. It is saved as a name and not as a
    // number, so it has to be parsed when it is read.
    EXPECT_EQ(Prefs::GetString(Keys::nextLevel), "Level_4");
    // A saved value of another form starts again at the first.
    Prefs::SetString(Keys::nextLevel, "Level_x");
    ObjAny("Offer")->SetActive(true);
    // "Level_x" has no number to go on from, so reopening the panel falls back to the first offer,
    // Level_2.
    EXPECT_EQ(offer->nextLevel, "Level_2");
}

TEST_F(MenuBehaviours, TheCoinStreakKeepsCoinsLessThanHalfASecondApart) {
    LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": 1, "name": "Streak", "components": [{"type": "RectTransform"}, {"type": "Text"},
             {"type": "KestTweener", "selectedType": "Scale", "ScaleAmount": 1.4, "timetoFinishTween": 0.2},
             {"type": "CoinsUiPunch", "ui": 1}]}]}]})");
    Step(1);
    // Raises the event with the tween name that counts as one coin.
    auto punch = [] { KestEvents::KestTweenCall.Raise("atomPunch"); };
    punch();
    EXPECT_EQ(Label("Streak"), "+1");
    // Just inside the half second, so the second coin joins the first and the label reads +2.
    StepSeconds(0.45);
    punch();
    EXPECT_EQ(Label("Streak"), "+2") << "0.45 s apart: one streak";
    StepSeconds(0.6);
    // The ended streak leaves a single space in the label, not an empty text.
    EXPECT_EQ(Label("Streak"), " ") << "a gap past half a second ends it";
    // The best streak is kept apart from the running one, so it stays at 2 after the label is
    // cleared.
    EXPECT_EQ(CoinsUiPunch::TopStreak, 2);
    KestEvents::KestTweenCall.Raise("PricePopUp");
    EXPECT_EQ(Label("Streak"), " ") << "other tween names are not coins";
}

TEST_F(MenuBehaviours, StarsForARaceTime) {
    // A race time, the longest times that still earn three and two stars, and the stars expected.
    struct Row {
        float time, three, two;
        int stars;
    };
    // The limits are inclusive: 14.0 against 14 earns three stars, 14.01 drops to two, and 19.0
    // still earns two. One star is the least a finish gives. Times of zero or below would pass a
    // plain "not above the limit" test, yet they must earn one star, and so must NaN and a level
    // whose limits are 0.
    const Row rows[] = {{13.0f, 14.0f, 19.0f, 3}, {14.0f, 14.0f, 19.0f, 3}, {14.01f, 14.0f, 19.0f, 2}, {19.0f, 14.0f, 19.0f, 2},
                        {19.5f, 14.0f, 19.0f, 1}, {5.0f, 0.0f, 0.0f, 1},    {0.0f, 14.0f, 19.0f, 1},  {-3.0f, 14.0f, 19.0f, 1},
                        {std::numeric_limits<float>::quiet_NaN(), 14.0f, 19.0f, 1}};
    for (const Row &r : rows) EXPECT_EQ(LevelStars::StarsFor(r.time, r.three, r.two), r.stars) << r.time;
}

TEST_F(MenuBehaviours, AFinishKeepsTheBetterOfTheSavedAndTheNewStars) {
    // Both lists are indexed by level number, so entry 0 is filler and these lists cover levels 1
    // and 2.
    LoadSceneJson(R"({"objects": [{"name": "Stars", "components": [{"type": "LevelStars",
        "threeStarTimes": [0, 14, 20], "twoStarTimes": [0, 19, 30]}]}]})");
    auto *stars = Find("Stars")->GetComponent<LevelStars>();
    // 18 s is over the 14 s for three stars but within the 19 s for two.
    stars->Record(1, 18.0f);
    EXPECT_EQ(Prefs::GetInt(Keys::Level_(1)), 2);
    stars->Record(1, 40.0f);
    // starsEarned is the result of this ride, 1 for 40 s, while the saved key keeps the best one.
    EXPECT_EQ(stars->starsEarned, 1);
    EXPECT_EQ(Prefs::GetInt(Keys::Level_(1)), 2) << "a slower ride takes no star away";
    stars->Record(1, 13.0f);
    EXPECT_EQ(Prefs::GetInt(Keys::Level_(1)), 3);
    // Level 7 lies past the end of the three-entry lists, so it counts as having no times and must
    // not be read from them.
    stars->Record(7, 99.0f);
    EXPECT_EQ(Prefs::GetInt(Keys::Level_(7)), 1) << "a level without times still earns its star";
    Prefs::SetInt(Keys::Level_(2), 9);
    // 25 s on level 2 lies between 20 and 30 and earns two stars. Keeping the larger of 9 and 2
    // would leave the impossible 9 in the save for good.
    stars->Record(2, 25.0f);
    EXPECT_EQ(Prefs::GetInt(Keys::Level_(2)), 2) << "a saved count that cannot be a star count is replaced";
    // Levels count from 1, so a finish for level 0 must leave no key behind, however fast it was.
    stars->Record(0, 10.0f);
    EXPECT_FALSE(Prefs::HasKey(Keys::Level_(0)));
}

TEST_F(MenuBehaviours, AWorldLevelFixesItsLevelAndRidesTheMenusOwnedRider) {
    struct Row {
        int playerIndex;
        bool owned;
        int character;
    };
    // The menu counts riders from 0 and the ride from 1, so an owned index 2 becomes character 3.
    // An index that is not owned falls back to character 1, and so do 5, even when marked as
    // owned, and -1.
    const Row rows[] = {{0, true, 1}, {2, true, 3}, {2, false, 1}, {5, true, 1}, {-1, true, 1}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.playerIndex);
        store().DeleteAll();
        Prefs::SetInt(Keys::PlayerIndex, r.playerIndex);
        // No purchase key is written for a negative index. That row tests the index alone.
        if (r.owned && r.playerIndex >= 0) Prefs::SetInt(Keys::Player_Pucharse_status_of_(r.playerIndex), 1);
        // Set to another level first, so the 11 read below must have come from the WorldLevel in
        // the scene. game_data is reached through Instance() and is not part of the scene loaded
        // here.
        game_data::Instance()->level_no = 1;
        LoadSceneJson(R"({"objects": [{"name": "GameController", "components": [{"type": "GameController"}]},
            {"name": "WorldLevel", "components": [{"type": "WorldLevel", "levelNumber": 11}]}]})");
        EXPECT_EQ(game_data::Instance()->level_no, 11);
        // The choice is handed over through the controller's override field, and the saved
        // PlayerIndex is the only input the scene does not carry.
        EXPECT_EQ(FindObjectOfType<GameController>()->characterNumberOverride, r.character);
    }
}

TEST_F(MenuBehaviours, TheBalanceNeverWrapsRound) {
    LoadSceneJson(R"({"objects": [{"name": "Coins", "components": [{"type": "TotalCurrency"}]}]})");
    Step(1);
    // Static must point at this scene's component before it is used below. The frame before this
    // lets the component start.
    ASSERT_EQ(TotalCurrency::Static, Find("Coins")->GetComponent<TotalCurrency>());
    Prefs::SetInt(Keys::TotalCurrency, std::numeric_limits<int32_t>::max() - 10);
    // The balance is 10 below the largest int32, so adding 100000 must stop at the maximum. A
    // plain sum would overflow, which is undefined for a signed int and could leave the player
    // with a negative balance.
    TotalCurrency::Static->AddCurrency(100000);
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), std::numeric_limits<int32_t>::max());
    Prefs::SetInt(Keys::TotalCurrency, 50);
    // 50 - 80 = -30 is stored as it is. Subtracting does not refuse or clamp, so code that spends
    // has to check the balance beforehand.
    TotalCurrency::Static->SubtractCurrency(80);
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), -30) << "no lower bound: callers compare first";
    EXPECT_EQ(TotalCurrency::Static->getCurrencyCount(), -30);
}

TEST_F(MenuBehaviours, LevelSceneNames) {
    // The same scene name gives the number, the world prefix and the text for players. The last
    // uses a display name, so "Forest" is shown as "Jungle".
    EXPECT_EQ(LevelNames::LevelOfScene("ForestLevel_9"), 9);
    EXPECT_EQ(LevelNames::WorldOfScene("ForestLevel_9"), "Forest");
    EXPECT_EQ(LevelNames::Shown("ForestLevel_9"), "Jungle · level 9");
    // 0 stands for "not a level scene". "Airport_1" ends in a number but lacks the "Level_" part,
    // so the number alone is not enough.
    EXPECT_EQ(LevelNames::LevelOfScene("Airport_1"), 0);
    EXPECT_EQ(LevelNames::LevelOfScene("Level_3"), 0) << "no world";
    EXPECT_EQ(LevelNames::LevelOfScene("WaterLevel_x"), 0);
    std::string prefix;
    int n = 0;
    // SplitNumbered reports failure through its return value. 99999999999 is far above the int
    // maximum of 2147483647 and must be refused, not cut down to some other level.
    EXPECT_FALSE(LevelNames::SplitNumbered("Level_99999999999", prefix, n)) << "too big for an int";
    // The part after the underscore has to be digits alone, so a minus sign is refused.
    EXPECT_FALSE(LevelNames::SplitNumbered("Level_-3", prefix, n));
    // Zero is a proper number here, although LevelOfScene uses 0 to mean that there is no level. A
    // caller that needs to tell the two apart has to look at this return value.
    EXPECT_TRUE(LevelNames::SplitNumbered("Level_0", prefix, n));
}
