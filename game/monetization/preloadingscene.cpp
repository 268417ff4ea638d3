/*
 * Runs the launch sequence between consent, first-launch save values and the background load of
 * the menu. Awake settles the build-dependent values that Start then uses for the save keys. Both
 * consent paths, a stored answer and a fresh one from yes_consent, meet in consent_taken, which
 * messages the ad object and shows the loading panel. The load is shared through mLoad: Start
 * creates it with activation held back, and now_start releases it.
 */
#include "game/monetization/preloadingscene.h"

#include "game/framework/CountryRules.h"
#include "game/framework/SaveKeyCheck.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/StoreLinks.h"
#include "game/hud/show_values.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/DeviceServices.h"
#include "engine/storage/PlayerPrefs.h"

using namespace eng;

bool &preloadingscene::ignore_country = CountryRules::ignore_country;

ENG_DEFINE_COMPONENT(preloadingscene)
void preloadingscene::Reflect(TypeBuilder<preloadingscene> &t) {
    t.Field("can_show_direct_rate_us", &preloadingscene::can_show_direct_rate_us)
        .Field("doNotIncreaseCoins", &preloadingscene::doNotIncreaseCoins)
        .Field("ads_obj", &preloadingscene::ads_obj)
        .Field("loading_panel", &preloadingscene::loading_panel)
        .Field("dialog", &preloadingscene::dialog)
        .Field("default_coins", &preloadingscene::default_coins)
        .Op("yes_consent", &preloadingscene::yes_consent)
        .Op("consent_taken", &preloadingscene::consent_taken)
        .Op("start_loading", &preloadingscene::start_loading)
        .Op("now_start", &preloadingscene::now_start)
        .Op("set_player_prefs", &preloadingscene::set_player_prefs)
        .Op("privacy_link", &preloadingscene::privacy_link);
}

void preloadingscene::Awake() {
    const bool development = DeviceServices::Get().IsDevelopmentBuild();
    can_ignour_country = development;
    // Overwrites any default_coins set in the scene. It has to happen in Awake, because
    // set_player_prefs, called from Start, may store the number as the player's first balance.
    default_coins = development ? (doNotIncreaseCoins ? 20 : 999999) : 10;
    if (development) Log::Info("preloading: development build (testing mode): country rules off, {} coins to start", default_coins);
}

void preloadingscene::Start() {
    // Tests that the key exists, not its value: a stored refusal (0) is an answer too, and the
    // dialog stays closed.
    if (Prefs::HasKey(Keys::PlayerConsent)) {
        if (GameObject *d = dialog.Get()) d->SetActive(false);
        consent_taken();
    } else {
        if (GameObject *d = dialog.Get()) d->SetActive(true);
        Log::Info("preloading: asking for consent");
    }
    ignore_country = can_ignour_country;
    // Runs after the consent test above, so nothing written here can affect whether the dialog is
    // shown.
    set_player_prefs();
    mLoad = Engine::Get().scenes().LoadSceneAsync(kMenuScene);
    // Without this the menu could replace the scene as soon as it has loaded, while the player is
    // still reading the dialog or the bar is still filling.
    mLoad->allowSceneActivation = false;
}

// The order matters: the consent value is sent to the ad object before consent_taken sends
// InitializeAds, so the ad object hears the answer first. A refusal follows the same path as a yes
// and differs only in the values sent and stored.
void preloadingscene::yes_consent(int temp) {
    const bool yes = temp != 0;
    // The ad network's consent metadata: category "gdpr", entry "consent".
    if (GameObject *ads = ads_obj.Get()) ads->SendMessage("SetConsentMetaData", Value(std::string(yes ? "true" : "false")));
    Log::Info("preloading: consent {} (gdpr consent={})", yes ? "given" : "refused", yes ? "true" : "false");
    Prefs::SetInt(Keys::PlayerConsent, yes ? 1 : 0);
    // Written now rather than at the end of the frame: an answer the player gave is never asked again.
    PlayerPrefs::Save();
    if (GameObject *d = dialog.Get()) d->SetActive(false);
    consent_taken();
    if (GameObject *cam = FindWithTag("MainCamera")) cam->SendMessage("Click");
}

void preloadingscene::consent_taken() {
    if (GameObject *ads = ads_obj.Get()) ads->SendMessage("InitializeAds");
    start_loading();
}

void preloadingscene::start_loading() {
    if (GameObject *p = loading_panel.Get()) p->SetActive(true);
}

void preloadingscene::now_start() {
    // mLoad is null until Start has begun the load, so an earlier call does nothing.
    if (!mLoad) return;
    // After a failure activation stays held back. The bar has already cleared its canRun by the
    // time it calls, so it does not repeat the call by itself.
    if (mLoad->failed()) {
        Log::Error("preloading: the menu scene \"{}\" could not be loaded", kMenuScene);
        return;
    }
    mLoad->allowSceneActivation = true;
}

// Walks the catalogue and applies each row's rule. Write and WriteSetting touch only absent keys,
// so calling this again keeps the player's progress, while EveryStart and DeletedAtStart rows act
// on each call.
void preloadingscene::set_player_prefs() {
    Keys::CheckStoredKeys();
    for (const Keys::Row &row : Keys::Catalogue()) {
        const bool absent = !PlayerPrefs::HasKey(row.name);
        switch (row.rule) {
        case FirstLaunch::Write:
        case FirstLaunch::WriteSetting:
            if (!absent) break;
            if (row.kind == 'I') {
                // The row's own number is the fallback: a WriteSetting row with an unknown setting
                // name logs an error and still stores intValue.
                int32_t v = row.intValue;
                if (row.rule == FirstLaunch::WriteSetting) {
                    // For example, a fresh install of a non-development build stores 10 here, and
                    // a development build stores 999999, or 20 with doNotIncreaseCoins. The
                    // rate-us setting next to it gives 1 or -1 and never 0, the value
                    // rate_us_check treats as more-games mode.
                    if (row.setting == "default_coins") v = default_coins;
                    else if (row.setting == "can_show_direct_rate_us") v = can_show_direct_rate_us ? 1 : -1;
                    else Log::Error("preloading: no setting \"{}\" for the first value of \"{}\"", row.setting, row.name);
                }
                PlayerPrefs::SetInt(row.name, v);
            } else if (row.kind == 'F') {
                PlayerPrefs::SetFloat(row.name, row.floatValue);
                if (row.name == Keys::sound_value.name()) Log::Info("preloading: sound volume {}", row.floatValue);
            } else {
                PlayerPrefs::SetString(row.name, row.stringValue);
            }
            break;
        case FirstLaunch::EveryStart:
            PlayerPrefs::SetInt(row.name, row.intValue);
            break;
        case FirstLaunch::DeletedAtStart:
            PlayerPrefs::DeleteKey(row.name);
            break;
        case FirstLaunch::Absent:
        case FirstLaunch::OnFirstUse:
            break;
        }
    }
    // Counter labels of this scene show the values just written.
    for (show_values *label : FindObjectsOfType<show_values>()) label->show();
}

void preloadingscene::privacy_link() {
    // The settings load comes before the address is read, so whatever it fills in is what gets
    // opened.
    StoreLinks::LoadSettings();
    DeviceServices::Get().OpenURL(StoreLinks::privacy_link);
}
