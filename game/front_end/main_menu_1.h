// main_menu_1: the controller of the menu scene "main_menu", on its canvas. It shows and hides the
// scene's panels in answer to the buttons bound to its operations: the main menu, the language choice,
// the settings, the exit and rate-us prompt, the rider and weapon choice, the item store and coin
// packs, the level selection and the loading panel. It stores the sound switches, the language, the
// chosen mode and level, opens the store, more-games and privacy pages and asks the scene's sharing
// component to share. Every button of the menu asks the main camera's object for the click cue
// ("Click", answered by playFX).
//
// When it starts it writes the defaults of the shooter items and the sound switches, creates the
// unlocked-level count of every mode, and chooses the first panel: the level selection when the level
// scene sent the player back with "next" (`coming_from_inner_scene`), the language choice on the
// first launch (the held-back market excepted, CountryRules.h), the main menu otherwise.
//
// The back key (Escape; the device's back button) closes the panel on top, the way each panel's own
// back or close button does; on the main menu it asks before quitting.
//
// Adverts go to the object tagged "ads_obj" by the by-name message "ShowInterstitial" (the kind); with
// no such object the advert step is skipped and the rest of the handler runs.
#pragma once

#include "engine/core/Component.h"

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class main_menu_1 : public eng::Behaviour {
    ENG_COMPONENT(main_menu_1, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<main_menu_1> &t);

    /// Raised by the level overlay's "next" before it loads this scene: open on the level selection.
    /// The menu's start uses it up (lowers it again).
    static bool coming_from_inner_scene;
    /// The mission whose levels the level selection shows (nothing writes it: 0).
    static int mission_no;
    static void RegisterStatics();

    bool isMusicMute = false;
    bool isSoundMute = false;
    eng::Ref<eng::GameObject> level_selection_panel, setting_menu_panel, main_menu_panel, Weapon_Selection, character_selection,
        rate_us_panel, store_panel, loading_panel, nec_panel, languages_panel;
    eng::Ref<eng::GameObject> ads_obj;
    int level_no = 0;

    /// The level scene the level buttons load, and this menu's own scene.
    static constexpr const char *kLevelScene = "Airport_1";
    static constexpr const char *kMenuScene = "main_menu";

    void Awake() override;
    void Start() override;
    void Update() override;

    // --- the operations bound to the menu's buttons -----------------------------------------------------
    void play_btn_presssed();
    void play_btn_presssed_G3();
    void ModeSelectedClicked(int PrMode);
    void open_character_selection();
    void back_pressed_character();
    void open_weapon_selection();
    void open_store();
    void nec_open();
    void level_btn_pressed(int level_no_pressed);
    void back_of_level_selection_pressed();
    void play_btn_level();
    void setting_btn_pressed();
    void back_of_settings_panel();
    void music_clicked(eng::GameObject *button_clicked);
    void sound_clicked(eng::GameObject *sound_btnClicked);
    void language_change();
    void language_selection_panel(int lang_id);
    void exit_rate();
    void show_pop_up();
    void NoPressesdExit();
    void YesPressesdExit();
    void close_btn_rate_us();
    void close_btn_share_us();
    void rate_us_main_menu();
    void simple_share();
    void privacy_link();
    void more_game_pressed();
    void more_game_pressed_1();
    void exit() {}
    void update_coins() {}
    void show_ad_with_date_checker(int Pr_InitType);
    void show_ad_without_date_checker(int Pr_InitType);

    /// The back key's step (Update calls it on Escape): closes the panel on top.
    void back_key();

private:
    void Click();
    void ShowAd(int inKind);
    void Open(const char *inUrlField, const std::string &inUrl);
    static void Show(const eng::Ref<eng::GameObject> &inPanel, bool inShown);
    static bool Shown(const eng::Ref<eng::GameObject> &inPanel);
    /// Redraws every sound switch of the scene from the saved keys.
    void RedrawSwitches();
};
