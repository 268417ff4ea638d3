/*
 * Carries a ride from pause to result and on to the next scene, with lasting progress in Prefs and
 * the state of this round in the object's fields. game_ended stores the outcome and calls
 * calculate_scores, which pays and unlocks at once and leaves the rank step and the rate-us offer
 * to a delayed routine. level_coins links the reckoning to the later offers: sharing adds to it
 * and the reward video doubles it, each crediting the saved total and rewriting the result label.
 * Object references are tested before use, so a panel or label absent from a scene is skipped.
 * Leaving goes through Load, which can do without the loading panel.
 */
#include "game/front_end/IngameGui.h"

#include "game/audio/SoundController.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/StoreLinks.h"
#include "game/framework/game_data.h"
#include "game/front_end/game_starter.h"
#include "game/front_end/main_menu_1.h"
#include "game/front_end/header_panel.h"
#include "game/ride/GameController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/Settings.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using namespace eng;

ENG_DEFINE_COMPONENT(IngameGui)
void IngameGui::Reflect(TypeBuilder<IngameGui> &t) {
    // The quoted names are what scene data, buttons and by-name calls refer to, so changing a
    // string breaks those bindings even though the code still compiles. The two advert operations
    // are bound to the _op wrappers, which take the kind as a plain int. ads_obj is not registered
    // here; ShowAd finds it by tag.
    t.Field("level_fail_panel", &IngameGui::level_fail_panel)
        .Field("level_success_panel", &IngameGui::level_success_panel)
        .Field("pause_panel", &IngameGui::pause_panel)
        .Field("rate_us_panel", &IngameGui::rate_us_panel)
        .Field("doubled_panel", &IngameGui::doubled_panel)
        .Field("nec_panel", &IngameGui::nec_panel)
        .Field("store_panel", &IngameGui::store_panel)
        .Field("rank_reward_show_panel", &IngameGui::rank_reward_show_panel)
        .Field("loading_panel", &IngameGui::loading_panel)
        .Field("game_end_total_coins", &IngameGui::game_end_total_coins)
        .Field("double_coins_text", &IngameGui::double_coins_text)
        .Field("rank_number", &IngameGui::rank_number)
        .Field("game_Starter", &IngameGui::game_Starter)
        .Field("rankDelay", &IngameGui::rankDelay)
        .Op("show_ad_with_date_checker", &IngameGui::show_ad_with_date_checker_op)
        .Op("show_ad_without_date_checker", &IngameGui::show_ad_without_date_checker_op)
        .Op("game_pause", &IngameGui::game_pause)
        .Op("resume_pressed", &IngameGui::resume_pressed)
        .Op("game_ended", &IngameGui::game_ended)
        .Op("restart_btn_pressed", &IngameGui::restart_btn_pressed)
        .Op("home_btn_pressed", &IngameGui::home_btn_pressed)
        .Op("next_btn_pressed", &IngameGui::next_btn_pressed)
        .Op("rate_us_pressed", &IngameGui::rate_us_pressed)
        .Op("rate_us_clossed", &IngameGui::rate_us_clossed)
        .Op("simple_rate_us", &IngameGui::simple_rate_us)
        .Op("check_is_heyzap_avail", &IngameGui::check_is_heyzap_avail)
        .Op("share_game", &IngameGui::share_game)
        .Op("simple_share", &IngameGui::simple_share)
        .Op("ok_pressed_doubled", &IngameGui::ok_pressed_doubled)
        .Op("more_game_pressed", &IngameGui::more_game_pressed)
        .Op("open_nec", &IngameGui::open_nec)
        .Op("back_of_store_ingame", &IngameGui::back_of_store_ingame)
        .Op("rank_reward_show_back", &IngameGui::rank_reward_show_back)
        .Op("music_clicked", &IngameGui::music_clicked)
        .Op("sound_clicked", &IngameGui::sound_clicked)
        .Op("reward_video_add_coins", &IngameGui::reward_video_add_coins)
        .Op("display_bullets", &IngameGui::display_bullets)
        .Op("reload_btn_active", &IngameGui::reload_btn_active)
        .Op("reload_btn_pressed", &IngameGui::reload_btn_pressed)
        .Op("medic_presssed", &IngameGui::medic_presssed)
        .Op("intant_power_btn_pressed", &IngameGui::intant_power_btn_pressed)
        .Op("Remove_Ui_Buttons", &IngameGui::Remove_Ui_Buttons)
        .Op("Make_Ui_Buttons_True", &IngameGui::Make_Ui_Buttons_True)
        .Op("Set_Butt_Kick_Gui_Values", &IngameGui::Set_Butt_Kick_Gui_Values)
        .Op("update_time_gui", &IngameGui::update_time_gui)
        .Op("fb_link", &IngameGui::fb_link)
        .Op("open_help_panel", &IngameGui::open_help_panel)
        .Op("resume_help", &IngameGui::resume_help)
        .Op("make_controls_false", &IngameGui::make_controls_false)
        .Op("DeactiveIngamePanel", &IngameGui::DeactiveIngamePanel)
        .Op("setActiveIngamePanel", &IngameGui::setActiveIngamePanel)
        .Op("Refresh_Hurricane", &IngameGui::Refresh_Hurricane)
        .Op("Refresh_Sword", &IngameGui::Refresh_Sword)
        .Op("ShowBossHealthBar", &IngameGui::ShowBossHealthBar)
        .Op("UpdateBossHealthBar", &IngameGui::UpdateBossHealthBar)
        .Op("HideOnDestroy", &IngameGui::HideOnDestroy);
}

namespace {
// An empty reference is ignored, so callers need not know which panels a scene has.
void Show(const Ref<GameObject> &inObject, bool inShown) {
    if (GameObject *g = inObject.Get()) g->SetActive(inShown);
}
void SetNumber(const Ref<Text> &inLabel, int inValue) {
    if (Text *t = inLabel.Get()) t->SetText(fmt::format("{}", inValue));
}
// Changes the saved total alone. level_coins is a separate count, which the caller must keep in
// step if the result label is to match what was paid.
void AddCoins(int inCoins) { Prefs::SetInt(Keys::total_coins, Prefs::GetInt(Keys::total_coins) + inCoins); }
/// The rate-us address the links of this build published (links.h); this game's store page when no
/// links component has run in this launch (a level started on its own), rather than an empty address.
std::string RateUsLink() {
    if (!StoreLinks::rate_us_link.empty()) return StoreLinks::rate_us_link;
    const PublisherSettings &p = Settings::Publisher();
    return p.StoreLink(p.applicationId);
}
std::string MoreGamesLink() { return !StoreLinks::more_games_link.empty() ? StoreLinks::more_games_link : Settings::Publisher().developerPage; }
/// The first component of a type the front end does not know by header (the sharing component).
Component *FirstOfType(const char *inTypeName) {
    const TypeInfo *type = TypeRegistry::Find(inTypeName);
    return type ? World::Get().FindObjectOfType(*type) : nullptr;
}
void ShareThroughPlatform() {
    if (DeviceServices::Get().Platform() != RuntimePlatform::Android) return;
    // The cast gives null both when no such component is found and when it is not a Behaviour; in
    // either case nothing is shared.
    if (auto *share = dynamic_cast<Behaviour *>(FirstOfType("Share"))) share->CallOperation("share_game");
}
void Click() {
    if (GameObject *cam = FindWithTag("MainCamera")) cam->SendMessage("Click");
}
} // namespace

void IngameGui::Start() {
    // A copy of the level being played. The reckoning compares it with the mode's unlocked level,
    // which is a different number when an older level is replayed.
    level_no = game_data::Instance()->level_no;
    if (!Prefs::HasKey(Keys::next_btn_counter)) Prefs::SetInt(Keys::next_btn_counter, 0);
}

// --- adverts -------------------------------------------------------------------------------------------

void IngameGui::ShowAd(INTERSTITIALTYPE inKind) {
    // Looked up on a request rather than in Start, and kept for later requests. While no such
    // object exists, each request searches again.
    if (!ads_obj) ads_obj = FindWithTag("ads_obj");
    // The date check does not change the mediation's decision, so the message carries the kind alone.
    if (GameObject *ads = ads_obj.Get()) ads->SendMessage("ShowInterstitial", Value((int)inKind));
}
void IngameGui::show_ad_with_date_checker(INTERSTITIALTYPE Pr_InitType) { ShowAd(Pr_InitType); }
void IngameGui::show_ad_without_date_checker(INTERSTITIALTYPE Pr_InitType) { ShowAd(Pr_InitType); }

// --- pause and the end of the ride -----------------------------------------------------------------------

GameObject *IngameGui::EngineSoundObject() const {
    // Walks from the starter through the bike's controller and its sound controller to the object
    // holding the engine's AudioSource. A gap at any link ends in null, which makes pause and
    // resume leave the sound alone.
    game_starter *starter = game_Starter.Get();
    GameObject *gcObject = starter ? starter->GameControllerBike.Get() : nullptr;
    auto *gc = gcObject ? gcObject->GetComponent<GameController>() : nullptr;
    GameObject *soundObject = gc ? gc->refSoundConrtroller.Get() : nullptr;
    auto *sound = soundObject ? soundObject->GetComponent<SoundController>() : nullptr;
    AudioSource *engine = sound ? sound->_engineSound.Get() : nullptr;
    return engine ? engine->gameObject() : nullptr;
}

void IngameGui::game_pause() {
    if (GameObject *engine = EngineSoundObject()) {
        // Must be read before the object is switched off, because resume_pressed uses it to tell a
        // running engine from one that was already silent.
        mEngineSoundPaused = engine->activeSelf();
        engine->SetActive(false);
    }
    Time::SetTimeScale(0.0f);
    Show(pause_panel, true);
    show_ad_with_date_checker(INTERSTITIALTYPE::PauseInterstitial);
}

void IngameGui::resume_pressed() {
    if (GameObject *engine = EngineSoundObject()) {
        engine->SetActive(true);
        // A source switched back on stays silent until played: the engine note comes back with the ride.
        if (mEngineSoundPaused)
            if (auto *source = engine->GetComponent<AudioSource>(); source && source->enabled() && !source->isPlaying()) source->Play();
    }
    // Cleared so that a second resume with no pause in between does not start the engine sound.
    mEngineSoundPaused = false;
    Time::SetTimeScale(1.0f);
    Show(pause_panel, false);
}

void IngameGui::game_ended(bool status) {
    // Has to be stored before calculate_scores, which takes no argument and reads the outcome from
    // this field.
    game_status = status;
    show_ad_without_date_checker(INTERSTITIALTYPE::LevelEndInterstitial);
    calculate_scores();
}

// Settles the round in one pass: rank points on each win, coins and the unlock just for the newest
// level, then the result panel. It adds to saved totals, so it must run once per ride; a second
// call after the same win would add rank points again.
void IngameGui::calculate_scores() {
    // 1.
    if (Prefs::GetInt(Keys::first_time) == 0) Prefs::SetInt(Keys::first_time, 1);
    game_data *data = game_data::Instance();
    if (game_status) {
        // 2.1-2.2
        const int u = data->get_level_no(data->ModeNo);
        // Uses the mode's unlocked level, not the level played, and reads it before the unlock
        // below raises it. With level 3 unlocked a win adds 2 x 3 + 2 = 8 points, and replaying
        // level 1 adds the same 8.
        const int r = Prefs::GetInt(Keys::rank_value) + 2 * u + 2;
        level_rank_reward = r;
        Prefs::SetInt(Keys::rank_value, r);
        // 2.3 The newest unlocked level: its reward, and the next level opens.
        if (level_no >= u) {
            // Tested against the old unlocked level, so the items come with the win that opens
            // level 10 and not with later replays, when u is already 10 or more.
            if (u == 9) Prefs::SetInt(Keys::Intant_Power_Kill, Prefs::GetInt(Keys::Intant_Power_Kill) + 3);
            // Level 1 pays 20 coins, level 3 pays 30.
            level_coins = 5 * level_no + 15;
            // The reward shown is the reward paid: the doubled and sharing rewards add on top of it.
            AddCoins(level_coins);
            // Raising the saved level is what stops a second payment: on the next win of this
            // level level_no is below u and the block is skipped.
            data->set_level_no(data->ModeNo, u + 1);
            // The highest unlocked level of any mode, which the level pages open on.
            if (Prefs::GetInt(Keys::levels_unlocked) < u + 1) Prefs::SetInt(Keys::levels_unlocked, u + 1);
        }
        // 2.4
        Show(pause_panel, false);
        Show(level_success_panel, true);
        // On a replay of an older level nothing was assigned above, so level_coins still has its
        // starting 0 and the label shows 0, unless another reward was added to it before.
        SetNumber(game_end_total_coins, level_coins);
        Log::Info("round: level {} won, reward {}, rank points {}, {} levels unlocked", level_no, level_coins, r,
                  data->get_level_no(data->ModeNo));
    } else {
        // 3.
        Show(pause_panel, false);
        Show(level_fail_panel, true);
        Log::Info("round: level {} failed", level_no);
        // A loss starts no rank routine, so the result is final here. After a win RankRoutine sets
        // the flag.
        resultSettled = true;
    }
    // 4.
    Time::SetTimeScale(1.0f);
    // Only a win moves the rank (a lost ride adds no points, and the bar's formula reads no points as full).
    if (game_status) StartRoutine(RankRoutine(), "RankRoutine");
}

int IngameGui::RankThreshold(int inRank) {
    // The cap keeps the shift inside an int: at 28 the result is 8 x 2^27 = 2^30, while two ranks'
    // more shifting would not fit. The lower bound turns a rank of 0 or less into rank 1, avoiding
    // a negative shift.
    const int k = std::clamp(inRank, 1, 28);
    return 8 << (k - 1);
}

Routine IngameGui::RankRoutine() {
    // This wait runs on game time, which is why calculate_scores sets the time scale back to 1
    // before starting the routine.
    co_await WaitForSeconds(rankDelay);
    update_rank();
    check_is_heyzap_avail();
    // Set last, so whoever watches the flag sees the new rank and the rate-us decision already in
    // place.
    resultSettled = true;
}

void IngameGui::update_rank() {
    int k = Prefs::GetInt(Keys::current_rank, 1);
    const int points = Prefs::GetInt(Keys::rank_value);
    // One call raises the rank by at most one step, even if the points would cover more; the next
    // win tests again.
    if (points >= RankThreshold(k)) {
        k += 1;
        if (Text *t = rank_number.Get()) {
            t->SetText(fmt::format("{}", k));
            t->gameObject()->SetActive(true);
        }
        Prefs::SetInt(Keys::current_rank, k);
    }
    const float h = RankThreshold(k) * 0.5f;
    // h is half of what the current rank needs, which for ranks 2 to 28 is the threshold just
    // passed, so the bar runs from empty to full within a rank. Reaching 8 points gives rank 2, h
    // = 8 and fill 0; 12 points give 0.5. In rank 1, h is 4, so the 4 points of a first win would
    // read as empty; that case is set to half.
    const float fill = level_no == 1 && points == 4 ? 0.5f : std::fabs((float)points - h) / h;
    Prefs::SetFloat(Keys::percentage, fill);
    // Comes after the rank and the fill are stored, so that the headers show the new values.
    for (header_panel *header : FindObjectsOfType<header_panel>(true)) header->ShowRank();
}

// --- leaving the level -----------------------------------------------------------------------------------

void IngameGui::Load(const char *inOperation, std::string_view inScene) {
    // An empty inScene means reloading the current scene. It also decides whether the message to
    // the panel carries a scene name, so inOperation must be one that fits: "start_loading_loaded"
    // without, "start_loading" with.
    GameObject *panel = loading_panel.Get();
    if (!panel) {
        // No loading panel in the scene: load straight away rather than not at all.
        SceneManager &scenes = Engine::Get().scenes();
        if (inScene.empty())
            scenes.LoadScene(std::string_view(scenes.GetActiveScene().name));
        else
            scenes.LoadSceneAsync(inScene);
        return;
    }
    panel->SetActive(true);
    if (inScene.empty())
        panel->SendMessage(inOperation);
    else
        panel->SendMessage(inOperation, Value(inScene));
}

void IngameGui::restart_btn_pressed() { Load("start_loading_loaded"); }

void IngameGui::home_btn_pressed() {
    // The flag is static and outlives this scene, so it is cleared in case an earlier "next" left
    // it raised.
    main_menu_1::coming_from_inner_scene = false;
    Load("start_loading", main_menu_1::kMenuScene);
    // After game_pause the clock stands at 0, and the menu would otherwise inherit a stopped game
    // clock.
    Time::SetTimeScale(1.0f);
}

void IngameGui::next_btn_pressed() {
    // The menu opens on its level selection, where the level just opened waits.
    main_menu_1::coming_from_inner_scene = true;
    Load("start_loading", main_menu_1::kMenuScene);
}

// --- offers ------------------------------------------------------------------------------------------------

void IngameGui::rate_us_pressed() {
    // This saved mark ends the automatic offer for good, since check_is_heyzap_avail hides the
    // panel once it is set.
    Prefs::SetInt(Keys::rate_us_pressed, 1);
    DeviceServices::Get().OpenURL(RateUsLink());
    Show(rate_us_panel, false);
}

void IngameGui::rate_us_clossed() { Show(rate_us_panel, false); }

// Opens the same address without setting the mark, so the automatic offer can still appear.
void IngameGui::simple_rate_us() { DeviceServices::Get().OpenURL(RateUsLink()); }

// Decides whether the rate-us panel shows after a win. Before the player has rated, levels 1, 4
// and 8 show it and levels 2, 3 and 5 hide it. should_show_rate_us becomes true for level 1 and
// false for the multiples of four, though the panel shows in both cases; the hiding branch leaves
// it unchanged.
void IngameGui::check_is_heyzap_avail() {
    const int pressed = Prefs::GetInt(Keys::rate_us_pressed, 0);
    const int n = game_data::Instance()->level_no;
    if (pressed == 0 && n == 1) {
        should_show_rate_us = true;
        Show(rate_us_panel, true);
    } else if (pressed != 0 || n % 4 != 0) {
        Show(rate_us_panel, false);
    } else {
        should_show_rate_us = false;
        Show(rate_us_panel, true);
    }
}

void IngameGui::share_game() {
    Prefs::SetInt(Keys::share_us_propmt, 1);
    ShareThroughPlatform();
    share_add_coins();
}

void IngameGui::simple_share() { ShareThroughPlatform(); }

// The bonus joins level_coins too, so a later reward video doubles it as well: 30 becomes 130, and
// the video then pays another 130.
void IngameGui::share_add_coins() {
    AddCoins(100);
    level_coins += 100;
    SetNumber(game_end_total_coins, level_coins);
}

void IngameGui::reward_video_add_coins() {
    // The reckoning has already paid level_coins once, so paying it a second time makes the
    // double. This must come before the multiplication: with 30 coins it credits 30 more and shows
    // 60, whereas the other order would credit 60.
    AddCoins(level_coins);
    Show(doubled_panel, true);
    level_coins *= 2;
    SetNumber(double_coins_text, level_coins);
    SetNumber(game_end_total_coins, level_coins);
}

void IngameGui::ok_pressed_doubled() { Show(doubled_panel, false); }

void IngameGui::more_game_pressed() {
    Click();
    DeviceServices::Get().OpenURL(MoreGamesLink());
}

void IngameGui::open_nec() { Show(nec_panel, true); }
void IngameGui::back_of_store_ingame() { Show(store_panel, false); }
void IngameGui::rank_reward_show_back() { Show(rank_reward_show_panel, false); }

void IngameGui::music_clicked(GameObject *button_clicked) {
    Click();
    isMusicMute = !isMusicMute;
    // The choice is saved as one of two strings rather than a number, so readers must compare with
    // the same Keys constants.
    Prefs::SetString(Keys::Music, isMusicMute ? Keys::kMuted : Keys::kUnmuted);
    if (button_clicked) button_clicked->SendMessage("sprite_swap");
}

void IngameGui::sound_clicked(GameObject *sound_btnClicked) {
    isSoundMute = !isSoundMute;
    Prefs::SetString(Keys::Sound, isSoundMute ? Keys::kMuted : Keys::kUnmuted);
    // Sends "sprite_swap2" where the music button gets "sprite_swap"; each button's object must
    // handle its own message.
    if (sound_btnClicked) sound_btnClicked->SendMessage("sprite_swap2");
}
