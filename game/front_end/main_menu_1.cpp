/*
 * Runs the main menu by switching its panels on and off. Start fills in missing saved values and
 * picks the first panel; after that the button operations and the Escape key move between panels,
 * and choosing a level hands a scene name to the loading panel. Panels are told things by message
 * name, and one whose reference is empty is skipped. Two statics outlive the scene: the flag that
 * asks for the level selection and the mission shown there. The sound switches live in the
 * preferences, which the settings panel also writes.
 */
#include "game/front_end/main_menu_1.h"

#include "game/framework/CountryRules.h"
#include "game/framework/GameStatics.h"
#include "game/framework/INTERSTITIALTYPE.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/StoreLinks.h"
#include "game/framework/game_data.h"
#include "game/front_end/sprite_switch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/DeviceServices.h"

using namespace eng;

// Static, so a value set in the level scene is still there when this scene's Start reads it.
bool main_menu_1::coming_from_inner_scene = false;
int main_menu_1::mission_no = 0;

ENG_DEFINE_COMPONENT(main_menu_1)
void main_menu_1::Reflect(TypeBuilder<main_menu_1> &t) {
    t.Field("level_selection_panel", &main_menu_1::level_selection_panel)
        .Field("setting_menu_panel", &main_menu_1::setting_menu_panel)
        .Field("main_menu_panel", &main_menu_1::main_menu_panel)
        .Field("Weapon_Selection", &main_menu_1::Weapon_Selection)
        .Field("character_selection", &main_menu_1::character_selection)
        .Field("rate_us_panel", &main_menu_1::rate_us_panel)
        .Field("store_panel", &main_menu_1::store_panel)
        .Field("loading_panel", &main_menu_1::loading_panel)
        .Field("nec_panel", &main_menu_1::nec_panel)
        .Field("languages_panel", &main_menu_1::languages_panel)
        .Op("play_btn_presssed", &main_menu_1::play_btn_presssed)
        .Op("play_btn_presssed_G3", &main_menu_1::play_btn_presssed_G3)
        .Op("ModeSelectedClicked", &main_menu_1::ModeSelectedClicked)
        .Op("open_character_selection", &main_menu_1::open_character_selection)
        .Op("back_pressed_character", &main_menu_1::back_pressed_character)
        .Op("open_weapon_selection", &main_menu_1::open_weapon_selection)
        .Op("open_store", &main_menu_1::open_store)
        .Op("nec_open", &main_menu_1::nec_open)
        .Op("level_btn_pressed", &main_menu_1::level_btn_pressed)
        .Op("back_of_level_selection_pressed", &main_menu_1::back_of_level_selection_pressed)
        .Op("play_btn_level", &main_menu_1::play_btn_level)
        .Op("setting_btn_pressed", &main_menu_1::setting_btn_pressed)
        .Op("back_of_settings_panel", &main_menu_1::back_of_settings_panel)
        .Op("music_clicked", &main_menu_1::music_clicked)
        .Op("sound_clicked", &main_menu_1::sound_clicked)
        .Op("language_change", &main_menu_1::language_change)
        .Op("language_selection_panel", &main_menu_1::language_selection_panel)
        .Op("exit_rate", &main_menu_1::exit_rate)
        .Op("show_pop_up", &main_menu_1::show_pop_up)
        .Op("NoPressesdExit", &main_menu_1::NoPressesdExit)
        .Op("YesPressesdExit", &main_menu_1::YesPressesdExit)
        .Op("close_btn_rate_us", &main_menu_1::close_btn_rate_us)
        .Op("close_btn_share_us", &main_menu_1::close_btn_share_us)
        .Op("rate_us_main_menu", &main_menu_1::rate_us_main_menu)
        .Op("simple_share", &main_menu_1::simple_share)
        .Op("privacy_link", &main_menu_1::privacy_link)
        .Op("more_game_pressed", &main_menu_1::more_game_pressed)
        .Op("more_game_pressed_1", &main_menu_1::more_game_pressed_1)
        .Op("exit", &main_menu_1::exit)
        .Op("update_coins", &main_menu_1::update_coins)
        .Op("show_ad_with_date_checker", &main_menu_1::show_ad_with_date_checker)
        .Op("show_ad_without_date_checker", &main_menu_1::show_ad_without_date_checker)
        .Op("back_key", &main_menu_1::back_key);
}

void main_menu_1::RegisterStatics() {
    // Registers the statics by address under these names, so GameStatics can reach them without an
    // instance of the menu.
    GameStatics::Add("main_menu_1::coming_from_inner_scene", &coming_from_inner_scene);
    GameStatics::Add("main_menu_1::mission_no", &mission_no);
}

// --- helpers ---------------------------------------------------------------------------------------------

void main_menu_1::Show(const Ref<GameObject> &inPanel, bool inShown) {
    if (GameObject *p = inPanel.Get()) p->SetActive(inShown);
}

bool main_menu_1::Shown(const Ref<GameObject> &inPanel) {
    GameObject *p = inPanel.Get();
    // The parents count too: a panel switched on under a hidden parent is not shown.
    return p && p->activeInHierarchy();
}

void main_menu_1::Click() {
    if (GameObject *cam = FindWithTag("MainCamera")) cam->SendMessage("Click");
}

void main_menu_1::ShowAd(int inKind) {
    // Looked up by tag when the reference is empty and then kept; with no such object the request
    // is dropped.
    if (!ads_obj.Get()) ads_obj = FindWithTag("ads_obj");
    if (GameObject *ads = ads_obj.Get()) ads->SendMessage("ShowInterstitial", Value(inKind));
}

void main_menu_1::show_ad_with_date_checker(int Pr_InitType) { ShowAd(Pr_InitType); }
void main_menu_1::show_ad_without_date_checker(int Pr_InitType) { ShowAd(Pr_InitType); }

void main_menu_1::Open(const char *inUrlField, const std::string &inUrl) {
    // With an empty address there is nothing to open, so the link's label goes to the log and the
    // device is not asked.
    if (inUrl.empty()) {
        Log::Warning("main menu: no address for {} (no links component has run)", inUrlField);
        return;
    }
    DeviceServices::Get().OpenURL(inUrl);
}

void main_menu_1::RedrawSwitches() {
    for (sprite_switch *s : FindObjectsOfType<sprite_switch>()) s->Redraw();
}

// --- start -----------------------------------------------------------------------------------------------

void main_menu_1::Awake() { DeviceServices::Get().SetTargetFrameRate(60); }

// Values are created just where the key is missing, so saved settings survive a return to the
// menu. The order matters: the sound keys must exist before the flags are read from them, and the
// first panel is chosen before the closing log line asks which one is shown.
void main_menu_1::Start() {
    // 1. The 2D physics gravity of the original menu has nothing to act on here: this engine's physics
    //    is the 3D ride's, and the menu has no bodies.
    // 2. The shooter items' first values.
    if (!Prefs::HasKey(Keys::Intant_Power_Kill)) Prefs::SetInt(Keys::Intant_Power_Kill, 0);
    if (!Prefs::HasKey(Keys::Player_Medic)) Prefs::SetInt(Keys::Player_Medic, 0);
    if (!Prefs::HasKey(Keys::first_time)) Prefs::SetInt(Keys::first_time, 0);
    // 3. The sound switches.
    if (!Prefs::HasKey(Keys::Music)) Prefs::SetString(Keys::Music, Keys::kUnmuted);
    if (!Prefs::HasKey(Keys::Sound)) Prefs::SetString(Keys::Sound, Keys::kUnmuted);
    isMusicMute = Prefs::GetString(Keys::Music) == Keys::kMuted;
    isSoundMute = Prefs::GetString(Keys::Sound) == Keys::kMuted;
    // 4. Every mode's unlocked-level count (created with 1 when missing); the last one is kept.
    game_data *data = game_data::Instance();
    // The last pass wins, so level_no holds mode 3's count until a level button replaces it.
    for (int mode = 1; mode <= 3; ++mode) level_no = data->get_level_no(mode);
    // 5. The first panel. The level scene's "next" raises the flag each time before it loads this
    //    scene; it is used up here, so coming back any other way (home, the results panel, a later
    //    start) opens the main menu rather than the level selection of an earlier "next".
    const bool fromNext = coming_from_inner_scene;
    coming_from_inner_scene = false;
    if (fromNext) {
        Show(level_selection_panel, true);
    } else if (CountryRules::InHeldBackMarket() || Prefs::HasKey(Keys::language_selected)) {
        // Either a held-back market or a language key already stored skips the language panel.
        Show(languages_panel, false);
        Show(main_menu_panel, true);
    } else {
        // Stored before the player has chosen, so Start offers the panel once: closing it with
        // Escape keeps the 1, and a choice overwrites it.
        Prefs::SetInt(Keys::language_selected, 1);
        Show(languages_panel, true);
        Show(main_menu_panel, false);
    }
    // 6. The screen stays on, in landscape.
    DeviceServices::Get().SetNeverSleep(true);
    DeviceServices::Get().SetOrientation(ScreenOrientation::LandscapeLeft);
    Log::Info("main menu: ready ({})", fromNext ? "level selection" : Shown(languages_panel) ? "language choice" : "main menu");
}

void main_menu_1::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) back_key();
}

void main_menu_1::back_key() {
    // The panel on top closes, as its own back or close button would close it.
    if (Shown(loading_panel)) return;
    // The first match returns, so one key press closes one panel, and the order of the checks
    // decides which. The loading panel is tested before the rest and swallows the key, so Escape
    // changes nothing beneath it during a load.
    if (Shown(rate_us_panel)) return NoPressesdExit();
    if (Shown(nec_panel)) return Show(nec_panel, false), Click();
    if (Shown(store_panel)) return Show(store_panel, false), Click();
    if (Shown(setting_menu_panel)) return back_of_settings_panel();
    // Must come before the character panel, which stays shown beneath the weapon panel; otherwise
    // Escape would close the one underneath.
    if (Shown(Weapon_Selection)) return Show(Weapon_Selection, false), Click();
    if (Shown(level_selection_panel)) return back_of_level_selection_pressed();
    if (Shown(character_selection)) return back_pressed_character();
    if (Shown(languages_panel)) {
        Show(languages_panel, false);
        Show(main_menu_panel, true);
        return Click();
    }
    // With none of the panels above open, Escape raises the exit question: NoPressesdExit closes
    // that panel and YesPressesdExit quits.
    show_pop_up();
}

// --- panels ----------------------------------------------------------------------------------------------

void main_menu_1::play_btn_presssed() {
    Show(main_menu_panel, false);
    Show(character_selection, true);
    Click();
}

void main_menu_1::play_btn_presssed_G3() { play_btn_presssed(); }

void main_menu_1::ModeSelectedClicked(int PrMode) {
    // The level panel reads the mode when it is enabled, to pick the unlocked count, so the mode
    // has to be set before that panel opens.
    game_data::Instance()->ModeNo = PrMode;
    Show(character_selection, true);
    Click();
}

void main_menu_1::open_character_selection() {
    // The original switched the canvas to a camera-space render mode here, so the riders' models could
    // sit in front of it; this engine draws every canvas over the 3D view, so there is nothing to switch.
    Show(main_menu_panel, false);
    Show(character_selection, true);
    Click();
}

void main_menu_1::back_pressed_character() {
    Show(character_selection, false);
    Show(main_menu_panel, true);
}

void main_menu_1::open_weapon_selection() {
    // The character panel is not hidden here, so it gets a message before the weapon panel appears
    // over it.
    if (Shown(character_selection)) character_selection.Get()->SendMessage("make_character_disable");
    Show(Weapon_Selection, true);
    Click();
}

void main_menu_1::open_store() {
    Click();
    if (Shown(character_selection)) character_selection.Get()->SendMessage("make_character_disable");
    // For a store already on show this does nothing, though the click and the character message
    // have still gone out.
    if (!Shown(store_panel)) Show(store_panel, true);
}

void main_menu_1::nec_open() {
    if (!Shown(nec_panel)) Show(nec_panel, true);
    // The character panel gets a different message here from the one sent when the weapon panel or
    // the store opens.
    if (Shown(character_selection)) character_selection.Get()->SendMessage("Disable_EveryThing");
    Click();
}

void main_menu_1::level_btn_pressed(int level_no_pressed) {
    level_no = level_no_pressed;
    // The choice goes into the shared game data as well as this menu's own field, and before the
    // load is asked for.
    game_data::Instance()->level_no = level_no_pressed;
    Show(level_selection_panel, false);
    Show(loading_panel, true);
    // The panel is shown first because enabling it clears its loaded flag; a flag left set would
    // end the load loop at once.
    if (GameObject *p = loading_panel.Get()) p->SendMessage("start_loading", Value(std::string(kLevelScene)));
    // Stops scaled game time under the loading panel. The load still advances, since it waits by
    // frames.
    Time::SetTimeScale(0.0f);
    Click();
    Log::Info("main menu: level {} chosen", level_no_pressed);
}

void main_menu_1::back_of_level_selection_pressed() {
    Show(level_selection_panel, false);
    Show(character_selection, true);
    Click();
}

void main_menu_1::play_btn_level() {
    Show(loading_panel, true);
    // Loads the scene named "1" without choosing a level: level_no and the time scale stay as they
    // are.
    if (GameObject *p = loading_panel.Get()) p->SendMessage("start_loading", Value(std::string("1")));
}

void main_menu_1::setting_btn_pressed() {
    Click();
    Show(setting_menu_panel, true);
    show_ad_with_date_checker((int)INTERSTITIALTYPE::SettingsInterstitial);
}

void main_menu_1::back_of_settings_panel() {
    Click();
    Show(setting_menu_panel, false);
    // The settings panel's switches write the same keys as the menu's own: redraw those from them.
    RedrawSwitches();
}

void main_menu_1::music_clicked(GameObject *button_clicked) {
    Click();
    // From the saved key, not the flag read at start: the settings panel may have changed it since.
    isMusicMute = Prefs::GetString(Keys::Music) != Keys::kMuted;
    // Any saved value other than the muted one counts as on, so a click then mutes; a saved muted
    // one is switched back on. The key is written before the button is told to swap its picture,
    // so whatever reads the key in response sees the new state.
    Prefs::SetString(Keys::Music, isMusicMute ? Keys::kMuted : Keys::kUnmuted);
    if (button_clicked) button_clicked->SendMessage("sprite_swap");
    Log::Info("main menu: music {}", isMusicMute ? "off" : "on");
}

void main_menu_1::sound_clicked(GameObject *sound_btnClicked) {
    // Toggles from the saved key as the music switch does, but sends the button its own message,
    // sprite_swap2.
    isSoundMute = Prefs::GetString(Keys::Sound) != Keys::kMuted;
    Prefs::SetString(Keys::Sound, isSoundMute ? Keys::kMuted : Keys::kUnmuted);
    if (sound_btnClicked) sound_btnClicked->SendMessage("sprite_swap2");
    Log::Info("main menu: sound {}", isSoundMute ? "off" : "on");
}

void main_menu_1::language_change() {
    Show(languages_panel, true);
    Show(main_menu_panel, false);
    Click();
}

void main_menu_1::language_selection_panel(int lang_id) {
    // Replaces the 1 that Start stores on a first run, and from then on the key's presence keeps
    // Start from offering the panel again.
    Prefs::SetInt(Keys::language_selected, lang_id);
    Show(languages_panel, false);
    Show(main_menu_panel, true);
    Click();
    Log::Info("main menu: language {} chosen", lang_id);
}

void main_menu_1::exit_rate() {
    Click();
    show_ad_with_date_checker((int)INTERSTITIALTYPE::ExitInterstitial);
    Show(rate_us_panel, true);
}

// Escape comes through here, so it raises the panel without the click and the ad request of
// exit_rate.
void main_menu_1::show_pop_up() { Show(rate_us_panel, true); }

void main_menu_1::NoPressesdExit() {
    Click();
    Show(rate_us_panel, false);
}

void main_menu_1::YesPressesdExit() {
    Click();
    DeviceServices::Get().Quit();
}

// Both close buttons end the program; NoPressesdExit is the way to dismiss the panel and stay in
// the menu.
void main_menu_1::close_btn_rate_us() { YesPressesdExit(); }
void main_menu_1::close_btn_share_us() { YesPressesdExit(); }

void main_menu_1::rate_us_main_menu() {
    Click();
    // Recorded on the press itself, so the key is set even when the address turns out to be empty
    // and nothing opens.
    Prefs::SetInt(Keys::rate_us_pressed, 1);
    Open("rate us", StoreLinks::rate_us_link);
}

// Each lookup may fail: an unregistered type, no such object in the world or a component that is
// not a Behaviour leaves the button with just its click.
void main_menu_1::simple_share() {
    // The scene's sharing component (monetization, which this library cannot name) by its type's name.
    if (const TypeInfo *type = TypeRegistry::Find("Share"))
        if (Component *share = World::Get().FindObjectOfType(*type))
            if (auto *b = dynamic_cast<Behaviour *>(share)) b->CallOperation("share_game");
    Click();
}

void main_menu_1::privacy_link() {
    Click();
    // The settings have to be loaded before the link is read on the next line.
    StoreLinks::LoadSettings();
    Open("the privacy policy", StoreLinks::privacy_link);
}

void main_menu_1::more_game_pressed() {
    Click();
    Open("more games", StoreLinks::more_games_link);
}

void main_menu_1::more_game_pressed_1() {
    Click();
    // This button has a link of its own and loads the settings before reading it, where
    // more_game_pressed uses its link as it stands.
    StoreLinks::LoadSettings();
    Open("more games", StoreLinks::more_games_link1);
}
