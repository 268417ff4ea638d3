// preloadingscene: the controller of the preloading scene, the one between the splash and the menu.
//
// At every start it mends what another build left in the store (SaveKeyCheck.h), writes the
// first-launch value of every key of the catalogue where the key is absent (`weapons_unlocked_1` at
// every start, "CounterForLevelStart" removed at every start), turns the country rules off in a
// development build, and begins loading "main_menu" in the background with its activation held back.
// On the first launch it asks for consent to personalised advertising (the dialog), and the answer is
// stored under "PlayerConsent" at once; later launches pass straight on. Once consent is settled the
// ad network is started through the ad object (when the scene has one), the loading panel shows, and
// its bar (fake_loading) lets the menu take over when it is full.
//
// Build flavour (set when the component wakes): a development build — the device's debug-build flag,
// which only a Debug build started with --dev raises — is the testing mode: country rules off and a
// first balance of 999999 coins (20 with `doNotIncreaseCoins`). Any other build: rules on, 10 coins.
//
// Failure modes: no ad object skips the ad network (consent is still stored and the menu loads); a menu
// scene that cannot be loaded leaves this scene up with the full bar, and the scene manager's error.
// The consent dialog also links the privacy policy (privacy_link).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace eng {
class GameObject;
class SceneLoadOperation;
} // namespace eng

class preloadingscene : public eng::Behaviour {
    ENG_COMPONENT(preloadingscene, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<preloadingscene> &t);

    bool can_show_direct_rate_us = false;
    /// The country rules are off (the framework's CountryRules flag, shared by the whole game).
    static bool &ignore_country;
    bool can_ignour_country = false;
    bool doNotIncreaseCoins = false;
    eng::Ref<eng::GameObject> ads_obj;
    eng::Ref<eng::GameObject> loading_panel;
    eng::Ref<eng::GameObject> dialog;
    int default_coins = 10;

    /// The scene the preloading scene hands over to.
    static constexpr const char *kMenuScene = "main_menu";

    void Awake() override;
    void Start() override;

    /// The consent dialog's answer: non-zero yes, 0 no.
    void yes_consent(int temp);
    void consent_taken();
    void start_loading();
    /// Lets the held-back menu load take over (the loading bar calls it when it is full).
    void now_start();
    void set_player_prefs();
    /// Opens the privacy policy (the consent dialog's link).
    void privacy_link();

    /// The pending load of the menu (null before Start).
    const std::shared_ptr<eng::SceneLoadOperation> &menuLoad() const { return mLoad; }

private:
    std::shared_ptr<eng::SceneLoadOperation> mLoad;
};
