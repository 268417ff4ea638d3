// game_data: the numbers the player chose for the current run (mode, level, character, weapon and
// the chosen weapon's upgrade levels), and the saved keys behind the character, weapon and per-mode
// level choices. One instance for the whole run (Singleton): the first access finds or creates it
// and it survives scene changes. The chosen character and weapon and each mode's unlocked level are
// created in the store with 1 the first time they are read.
#pragma once

#include "game/framework/Singleton.h"

#include "engine/core/Component.h"

class game_data : public eng::Behaviour, public Singleton<game_data> {
    ENG_COMPONENT(game_data, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<game_data> &t);

    int ist_clip_size = 1;
    int ist_damage = 1;
    int zoom = 1;
    /// The level number chosen on the level buttons.
    int level_no = 1;
    /// The game mode chosen on the main menu: 1, 2 or 3.
    int ModeNo = 3;

    /// The chosen character ("character_sel_1"; 1 and stored on first read).
    int ist_character_no() const;
    void ist_character_no(int inValue);
    /// The chosen weapon ("weapon_sel_1"; 1 and stored on first read).
    int ist_weapon_no() const;
    void ist_weapon_no(int inValue);

    /// The highest unlocked level of a mode ("<mode>levels_unlocked"; 1 and stored on first read).
    int get_level_no(int PrMode) const;
    void set_level_no(int PrMode, int level_no);
};
