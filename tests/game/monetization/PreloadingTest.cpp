// The preloading scene: the first-launch writer over the whole key catalogue at every start, the build
// flavours, consent asked once and stored at once, the menu held back until consent and the loading
// bar, and the release-date gate.
#include "AdsRecorder.h"
#include "GameFixture.h"

#include "game/framework/CountryRules.h"
#include "game/framework/GameStatics.h"
#include "game/framework/SaveKeys.h"
#include "game/monetization/fake_loading.h"
#include "game/monetization/preloadingscene.h"
#include "game/monetization/read_date_starter.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/RecordingDeviceServices.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace eng;

namespace {

// Drives the start of the game: saved values are written, consent is asked, the menu loads in the
// background, and a loading bar finally lets it in. Tests put their saved values, platform and
// build kind in place before starting the scene, because the start acts on them, and then read the
// results from the saved values, the recorders and the active scene. Starting the scene twice in
// one test stands for a second launch, with the saved values carried over. The date gate is tested
// apart from this by handing it a date, so the real clock plays no part.
class Preloading : public test::GameFixture {
protected:
    RecordingDeviceServices services;
    void SetUp() override {
        GameStatics::ResetAll();
        AdsRecorder::Register();
        services.platform = RuntimePlatform::Desktop;
        DeviceServices::SetCurrent(&services);
        // The controller loads the menu scene, so the build order has to be known first. A fatal
        // failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(engine().scenes().LoadBuildOrder());
    }
    void TearDown() override { DeviceServices::SetCurrent(nullptr); }

    /// The shipped preloading scene, as it starts.
    void Start() {
        LoadScene("Preloading");
        Step(1);
    }
    /// A small preloading scene with an ad object, for the consent step.
    void StartWithAds(bool inDoNotIncreaseCoins = false) {
        // The ids tie the controller's fields to the other objects: 1 is the ad object, 2 the
        // dialog and 3 the loading panel. The dialog and the panel start inactive, so Find sees
        // them only once the controller has shown them.
        LoadSceneJson(fmt::format(R"({{"objects": [
            {{"name": "Main Camera", "tag": "MainCamera"}},
            {{"id": 1, "name": "Ads", "tag": "ads_obj", "components": [{{"type": "AdsRecorder"}}]}},
            {{"id": 2, "name": "Dialog", "active": false}},
            {{"id": 3, "name": "Loading", "active": false}},
            {{"name": "Preloading", "components": [{{"type": "preloadingscene", "ads_obj": 1, "dialog": 2, "loading_panel": 3,
                                                   "doNotIncreaseCoins": {}}}]}}]}})",
                                  inDoNotIncreaseCoins ? "true" : "false"));
        Step(1);
    }
    // Looked up afresh on every call, so after a second start it gives the new scene's controller
    // and not the old one.
    preloadingscene *controller() { return FindObjectOfType<preloadingscene>(); }
    /// Steps until the condition holds, giving the background scene reader time (10 s of wall time).
    bool StepWhileReading(const std::function<bool()> &inDone) {
        // Measured on the wall clock, because the reader works in real time while Step moves game
        // time. Past the limit the result is false, so a load that never finishes fails the test
        // instead of hanging it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!inDone()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Step(1);
            // Leaves the reader some real time between frames; otherwise the loop could run
            // through a great many frames before the file is read.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    AdsRecorder *ads() { return FindObjectOfType<AdsRecorder>(); }
};

// --- the first-launch values ---------------------------------------------------------------------------

TEST_F(Preloading, AFreshStartWritesTheFirstValueOfEveryKeyOfTheCatalogue) {
    Start();
    // Walks the catalogue itself, so a key added there is checked without a change here.
    for (const Keys::Row &r : Keys::Catalogue()) {
        SCOPED_TRACE(std::string(r.name));
        switch (r.rule) {
        // On an empty store these two rules give the same result. They can differ only when a
        // value is already saved, which the later-start test covers.
        case FirstLaunch::Write:
        case FirstLaunch::EveryStart:
            // Presence comes first: a missing key could otherwise read as a default that happens
            // to equal the expected value.
            ASSERT_TRUE(PlayerPrefs::HasKey(r.name));
            if (r.kind == 'I') {
                EXPECT_EQ(PlayerPrefs::GetInt(r.name), r.intValue);
            } else if (r.kind == 'F') {
                EXPECT_EQ(PlayerPrefs::GetFloat(r.name), r.floatValue);
            } else {
                EXPECT_EQ(PlayerPrefs::GetString(r.name, "absent"), r.stringValue);
            }
            break;
        // Only presence is checked here, not the value.
        case FirstLaunch::WriteSetting: EXPECT_TRUE(PlayerPrefs::HasKey(r.name)); break;
        case FirstLaunch::DeletedAtStart: EXPECT_FALSE(PlayerPrefs::HasKey(r.name)); break;
        case FirstLaunch::Absent:
        case FirstLaunch::OnFirstUse:
            // The release gate of the same scene creates its own key when it wakes.
            if (r.name != Keys::dev_rel.name()) {
                EXPECT_FALSE(PlayerPrefs::HasKey(r.name)) << "left to its own behaviour";
            }
            break;
        }
    }
    // A release build's first balance, and the scene's rate-us switch (set: 1).
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 10);
    EXPECT_EQ(Prefs::GetInt(Keys::yes_no_rate_us), 1);
    EXPECT_EQ(Prefs::GetString(Keys::stars_value1), std::string(61, '0'));
    EXPECT_FALSE(CountryRules::ignore_country);
}

TEST_F(Preloading, ALaterStartKeepsThePlayersValuesButOwnsTheFirstWeaponAgain) {
    Start();
    // Differs from the first balance of 10, so a start that wrote the value again would show.
    Prefs::SetInt(Keys::total_coins, 3);
    // Zero is a saved value, not a missing one. It has to survive the next start, so whether a
    // first value is written depends on the key being there and not on what it holds.
    Prefs::SetInt(Keys::air_strike_count, 0);
    Prefs::SetInt(Keys::weapons_unlocked_1, 0);
    Prefs::SetInt(Keys::CounterForLevelStart, 4);
    Prefs::SetFloat(Keys::music_value, 0.9f);
    Prefs::DeleteKey(Keys::medic_pack_count);  // the player's data reset took it
    Start();
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 3);
    EXPECT_EQ(Prefs::GetInt(Keys::air_strike_count), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::music_value), 0.9f);
    EXPECT_EQ(Prefs::GetInt(Keys::weapons_unlocked_1), 1) << "set at every start";
    EXPECT_FALSE(Prefs::HasKey(Keys::CounterForLevelStart)) << "removed at every start";
    EXPECT_EQ(Prefs::GetInt(Keys::medic_pack_count), 3) << "a removed key gets its first value again";
}

TEST_F(Preloading, AKeyAnotherBuildKeptAsAnotherKindStartsFromItsFirstValue) {
    // Plain names let the test save a kind the key does not have. The text "99" is not converted
    // to a number: the balance starts from 10 again.
    PlayerPrefs::SetString("total_coins", "99");
    PlayerPrefs::SetInt("which_country", 7);
    PlayerPrefs::SetInt("levels_unlocked", 6);
    Start();
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 10);
    EXPECT_EQ(Prefs::GetString(Keys::which_country, "absent"), "");
    EXPECT_EQ(Prefs::GetInt(Keys::levels_unlocked), 6) << "a good key is kept";
}

struct Flavour {
    const char *what;
    // The first comes from the device services, the second from a field of the controller in the
    // scene.
    bool development, doNotIncreaseCoins;
    int coins;
    bool ignoreCountry;
};

class BuildFlavour : public Preloading, public ::testing::WithParamInterface<Flavour> {};

TEST_P(BuildFlavour, SetsTheFirstBalanceAndTheCountryRules) {
    // Set before the scene starts, because the start picks the balance and the country rule from
    // it.
    services.developmentBuild = GetParam().development;
    StartWithAds(GetParam().doNotIncreaseCoins);
    EXPECT_EQ(controller()->default_coins, GetParam().coins);
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), GetParam().coins);
    EXPECT_EQ(CountryRules::ignore_country, GetParam().ignoreCountry);
    EXPECT_EQ(preloadingscene::ignore_country, GetParam().ignoreCountry) << "the same flag under the controller's name";
    Prefs::SetString(Keys::which_country, "Pakistan");
    // The country alone does not hold the market back. With "Pakistan" saved, a release build
    // (flag false) is held back and a development build (flag true) is not.
    EXPECT_EQ(CountryRules::InHeldBackMarket(), !GetParam().ignoreCountry);
}

// The switch counts only in a development build, where it turns 999999 coins into 20. A release
// build starts with 10 either way.
INSTANTIATE_TEST_SUITE_P(Builds, BuildFlavour,
                         ::testing::Values(Flavour{"Release", false, false, 10, false}, Flavour{"ReleaseEvenWithTheSwitch", false, true, 10, false},
                                           Flavour{"Development", true, false, 999999, true}, Flavour{"DevelopmentFewCoins", true, true, 20, true}),
                         [](const auto &inInfo) { return std::string(inInfo.param.what); });

// --- consent ---------------------------------------------------------------------------------------------

TEST_F(Preloading, ConsentIsAskedOnceStoredAtOnceAndHandedToTheAdNetwork) {
    StartWithAds();
    GameObject *dialog = Find("Dialog");
    ASSERT_NE(dialog, nullptr) << "the dialog is up";
    EXPECT_EQ(Find("Loading"), nullptr) << "nothing loads visibly before the answer";
    EXPECT_TRUE(ads()->heard.empty());
    controller()->yes_consent(1);
    EXPECT_EQ(Prefs::GetInt(Keys::PlayerConsent), 1);
    // Checked before any further Step, so a save at the end of the frame could not have hidden a
    // late write.
    EXPECT_FALSE(PlayerPrefs::Store()->HasPendingChanges()) << "the answer is written at once, not at the end of the frame";
    // The whole list is compared, so the order counts: the ad network gets the answer before it is
    // initialized.
    EXPECT_EQ(ads()->heard, (std::vector<std::string>{"SetConsentMetaData:true", "InitializeAds"}));
    EXPECT_EQ(Find("Dialog"), nullptr);
    EXPECT_NE(Find("Loading"), nullptr);

    // The next start: no dialog, the ad network started at once, no metadata sent again.
    StartWithAds();
    EXPECT_EQ(Find("Dialog"), nullptr);
    EXPECT_NE(Find("Loading"), nullptr);
    EXPECT_EQ(ads()->heard, (std::vector<std::string>{"InitializeAds"}));
}

TEST_F(Preloading, ARefusalIsStoredAsNoAndTheGameGoesOn) {
    StartWithAds();
    controller()->yes_consent(0);
    // The fallback of -5 tells a saved refusal, which is 0, from an answer that was never saved.
    EXPECT_EQ(Prefs::GetInt(Keys::PlayerConsent, -5), 0);
    EXPECT_EQ(ads()->heard.front(), "SetConsentMetaData:false");
}

TEST_F(Preloading, TheMenuNeverComesBeforeTheAnswerAndComesWhenTheBarIsFull) {
    Start();
    preloadingscene *p = controller();
    ASSERT_NE(p->menuLoad(), nullptr);
    // The switch that holds the menu back: the load may go on, but the scene may not take over
    // while this is false.
    EXPECT_FALSE(p->menuLoad()->allowSceneActivation);
    // A long wait with the dialog up: the menu is built in the background but held back.
    ASSERT_TRUE(StepWhileReading([&] { return p->menuLoad()->progress() >= 0.9f; }));
    // Many more frames with the menu ready and no answer given, to show that waiting alone does
    // not let it in.
    Step(300);
    EXPECT_EQ(engine().scenes().GetActiveScene().name, "Preloading");
    // The answer; the bar fills over five seconds and then lets the menu in.
    p->yes_consent(0);
    // The bar's time runs from the answer, not from the start of the scene, so the frames spent
    // waiting above do not count.
    const double answered = Time::timeAsDouble();
    // The bar goes away with its scene when the menu comes in. A Ref then gives null, which ends
    // the loop below, where a raw pointer would dangle.
    Ref<fake_loading> bar = FindObjectOfType<fake_loading>();
    ASSERT_TRUE(bar.Get());
    Ref<Image> fill = bar.Get()->buttonToLoad;
    ASSERT_TRUE(fill.Get());
    // Half of the five seconds, so the fill should be near 2.5 / 5 = 0.5.
    StepSeconds(2.5);
    EXPECT_NEAR(fill.Get()->fillAmount, 0.5f, 0.02f);
    float lastFill = 0.0f;
    while (bar.Get() && Time::timeAsDouble() - answered < 10.0) {
        // Read before the Step, because that Step may remove the image along with the scene. After
        // the loop this holds the fill of the last frame in which the bar existed.
        lastFill = fill.Get()->fillAmount;
        Step(1);
    }
    EXPECT_GT(lastFill, 0.98f) << "the bar was all but full the frame before";
    EXPECT_GE(Time::timeAsDouble() - answered, 5.0) << "not before the bar is full";
    EXPECT_LT(Time::timeAsDouble() - answered, 5.2) << "the menu was built already: it comes with the full bar";
    EXPECT_EQ(engine().scenes().GetActiveScene().name, "main_menu");
}

TEST_F(Preloading, ABarOfNoDurationLetsTheMenuInAtOnce) {
    // The bar is active from the start and there is no dialog, so this tests the bar without the
    // consent step. buttonToLoad and preloadingscene_script refer to component ids, 2 for the
    // image and 4 for the controller.
    LoadSceneJson(R"({"objects": [
        {"id": 1, "name": "Bar", "components": [{"type": "Image", "id": 2, "imageType": "Filled"},
                                               {"type": "fake_loading", "timeToLoad": 0, "buttonToLoad": 2, "preloadingscene_script": 4}]},
        {"name": "Preloading", "components": [{"type": "preloadingscene", "id": 4}]}]})");
    Step(2);
    auto *bar = FindObjectOfType<fake_loading>();
    EXPECT_FALSE(bar->canRun);
    EXPECT_FLOAT_EQ(bar->buttonToLoad.Get()->fillAmount, 1.0f) << "no division by a zero duration";
    EXPECT_TRUE(controller()->menuLoad()->allowSceneActivation);
}

// --- the release-date gate ---------------------------------------------------------------------------------

struct Day {
    const char *what;
    // Given to Decide as plain numbers. The rows put the limit between 27 May 2016, which stays
    // closed, and 28 May 2016, which opens.
    int year, month, day;
    const char *country;
    bool ignoreCountry;
    bool opens;
};

class ReleaseGate : public Preloading, public ::testing::WithParamInterface<Day> {};

TEST_P(ReleaseGate, OpensOnOrAfterTheReleaseDateOutsideTheHeldBackMarket) {
    const Day &d = GetParam();
    LoadSceneJson(R"({"objects": [{"name": "Gate", "components": [{"type": "read_date_starter"}]}]})");
    // The country, the rule, the key and the flag are set after the load, because the gate already
    // acts when it wakes. Set earlier, they could be overwritten before Decide runs.
    Prefs::SetString(Keys::which_country, d.country);
    CountryRules::ignore_country = d.ignoreCountry;
    Prefs::SetInt(Keys::dev_rel, 0);
    read_date_starter::dev_release = false;
    auto *gate = FindObjectOfType<read_date_starter>();
    gate->Decide(d.year, d.month, d.day);
    EXPECT_EQ(read_date_starter::dev_release, d.opens);
    // The flag and the saved key have to agree, since the key is what keeps the gate open at a
    // later start.
    EXPECT_EQ(Prefs::GetInt(Keys::dev_rel), d.opens ? 1 : 0);
}

// The month counts before the day: 30 April stays closed although 30 is more than 28, and 1 June
// opens although 1 is less. In the held-back market even a date years later stays closed, unless
// the country rules are off.
INSTANTIATE_TEST_SUITE_P(Days, ReleaseGate,
                         ::testing::Values(Day{"OnTheDay", 2016, 5, 28, "", false, true}, Day{"AMonthLater", 2016, 6, 1, "", false, true},
                                           Day{"ALaterDayOfAnEarlierMonth", 2016, 4, 30, "", false, false},
                                           Day{"TheDayBefore", 2016, 5, 27, "", false, false}, Day{"ALaterYear", 2026, 1, 1, "Chile", false, true},
                                           Day{"HeldBackMarket", 2026, 1, 1, "Pakistan", false, false},
                                           Day{"HeldBackMarketWithTheRulesOff", 2026, 1, 1, "Pakistan", true, true}),
                         [](const auto &inInfo) { return std::string(inInfo.param.what); });

TEST_F(Preloading, AnOpenedGateStaysOpen) {
    LoadSceneJson(R"({"objects": [{"name": "Gate", "components": [{"type": "read_date_starter"}]}]})");
    // The saved 1 has to win over two reasons to stay closed, the held-back country and a date in
    // 2000. The static flag is cleared below, so a true result must come from Decide.
    Prefs::SetInt(Keys::dev_rel, 1);
    Prefs::SetString(Keys::which_country, "Pakistan");
    read_date_starter::dev_release = false;
    FindObjectOfType<read_date_starter>()->Decide(2000, 1, 1);
    EXPECT_TRUE(read_date_starter::dev_release);
}

} // namespace
