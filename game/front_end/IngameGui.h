// IngameGui: the pause and results overlay of a level scene, on the object tagged "ingamegui". The
// ride HUD hands it the pause, the resume and the end of the ride (LevelOverlay). It shows the pause
// panel and the won or failed panel, works out the level reward, the unlocked level and the rank
// points, asks the ad object for the pause and level-end adverts, offers rate-us, sharing and doubled
// coins, and leaves the level through the loading panel (restart, next, home).
//
// Level-end reckoning (calculate_scores): on a win, rank points grow by 2 x unlocked + 2; winning the
// newest unlocked level pays 5 x level + 15 coins (credited to "total_coins" here) and unlocks the
// next one (with 9 unlocked it also gives 3 instant-power items). Then the won or failed panel shows
// and the clock runs again. 0.4 s after a win the rank routine raises the rank when the points reach
// 8 x 2^(rank - 1), stores the bar's fill and has every header_panel show the new values; the rate-us
// offer follows (levels 1, 4, 8, 12 ... until the player has rated).
//
// Adverts: the object tagged "ads_obj" gets the by-name message "ShowInterstitial" with the kind
// (INTERSTITIALTYPE); with no such object, advert requests do nothing. "Home" and "next" load the menu
// scene "main_menu", "next" with main_menu_1::coming_from_inner_scene raised so the menu opens on its
// level selection. Rate-us and more games open the addresses of links.h (this game's store page and
// the maker's page when no links component has run in this launch).
#pragma once

#include "game/framework/INTERSTITIALTYPE.h"
#include "game/framework/Kest.h"
#include "game/hud/LevelRound.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
class Text;
} // namespace eng
class game_starter;

class IngameGui : public Kest, public LevelOverlay {
    ENG_COMPONENT(IngameGui, Kest)
public:
    static void Reflect(eng::TypeBuilder<IngameGui> &t);

    eng::Ref<eng::GameObject> level_fail_panel;
    eng::Ref<eng::GameObject> level_success_panel;
    eng::Ref<eng::GameObject> pause_panel;
    eng::Ref<eng::GameObject> rate_us_panel;
    eng::Ref<eng::GameObject> doubled_panel;
    eng::Ref<eng::GameObject> nec_panel;
    eng::Ref<eng::GameObject> store_panel;
    eng::Ref<eng::GameObject> rank_reward_show_panel;
    eng::Ref<eng::GameObject> loading_panel;
    eng::Ref<eng::Text> game_end_total_coins;
    eng::Ref<eng::Text> double_coins_text;
    eng::Ref<eng::Text> rank_number;
    eng::Ref<game_starter> game_Starter;
    eng::Ref<eng::GameObject> ads_obj;
    bool game_status = false;
    int level_no = 0;
    int level_coins = 0;
    int level_rank_reward = 0;
    bool isMusicMute = false;
    bool isSoundMute = false;
    bool should_show_rate_us = false;
    /// Seconds of game time between the reckoning and the rank routine.
    float rankDelay = 0.4f;
    /// The round's result is all in: paid, unlocked and ranked after a win (the rank routine has
    /// run), or the failed panel up after a loss. What a ride runs on for after the finish.
    bool resultSettled = false;

    void Start() override;

    // Adverts.
    void show_ad_with_date_checker(INTERSTITIALTYPE Pr_InitType);
    void show_ad_without_date_checker(INTERSTITIALTYPE Pr_InitType);

    // Called by the ride HUD.
    void game_pause() override;
    void resume_pressed() override;
    void game_ended(bool status) override;

    // Bound to the panels' buttons.
    void restart_btn_pressed();
    void home_btn_pressed();
    void next_btn_pressed();
    void rate_us_pressed();
    void rate_us_clossed();
    void simple_rate_us();
    void check_is_heyzap_avail();
    void share_game();
    void simple_share();
    void ok_pressed_doubled();
    void more_game_pressed();
    void open_nec();
    void back_of_store_ingame();
    void rank_reward_show_back();
    void music_clicked(eng::GameObject *button_clicked);
    void sound_clicked(eng::GameObject *sound_btnClicked);

    // Called by other parts of the game.
    void reward_video_add_coins();
    void set_items_gui_values(int /*power_value*/, int /*medic_pack_value*/, int /*butt_Kick*/) {}

    // The level-end reckoning and its companions.
    void calculate_scores();
    void share_add_coins();
    /// The rank step of the rank routine, without its wait.
    void update_rank();

    // Operations of the overlay's first game that buttons and other parts still call; they do nothing.
    void display_bullets(int) {}
    void reload_btn_active() {}
    void reload_btn_pressed() {}
    void medic_presssed() {}
    void intant_power_btn_pressed() {}
    void Remove_Ui_Buttons() {}
    void Make_Ui_Buttons_True() {}
    void Set_Butt_Kick_Gui_Values(int) {}
    void update_time_gui() {}
    void fb_link() {}
    void open_help_panel() {}
    void resume_help() {}
    void make_controls_false() {}
    void DeactiveIngamePanel() {}
    void setActiveIngamePanel() {}
    void Refresh_Hurricane() {}
    void Refresh_Sword() {}
    void ShowBossHealthBar() {}
    void UpdateBossHealthBar(float) {}
    void HideOnDestroy() {}

    /// The rank points a rank needs: 8 x 2^(rank - 1).
    static int RankThreshold(int inRank);

private:
    // By-name entry points for the advert requests (data names the kind by its number).
    void show_ad_with_date_checker_op(int inKind) { show_ad_with_date_checker(INTERSTITIALTYPE(inKind)); }
    void show_ad_without_date_checker_op(int inKind) { show_ad_without_date_checker(INTERSTITIALTYPE(inKind)); }
    void ShowAd(INTERSTITIALTYPE inKind);
    eng::GameObject *EngineSoundObject() const;
    void Load(const char *inOperation, std::string_view inScene = {});
    eng::Routine RankRoutine();

    bool mEngineSoundPaused = false;
};
