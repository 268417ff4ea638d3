/*
 * Copies the chosen character's picture and name onto a badge through one Refresh, which only
 * overwrites and so can be repeated.
 */
#include "game/menu_scene/Ingame_Player_Image_Name.h"

#include "game/framework/game_data.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(Ingame_Player_Image_Name)

void Ingame_Player_Image_Name::Reflect(TypeBuilder<Ingame_Player_Image_Name> &t) {
    t.Field("Players_Images", &Ingame_Player_Image_Name::Players_Images)
        .Field("Players_Names", &Ingame_Player_Image_Name::Players_Names)
        .Field("Player_Name_Text", &Ingame_Player_Image_Name::Player_Name_Text)
        .Field("character_number", &Ingame_Player_Image_Name::character_number)
        .Op("Refresh", &Ingame_Player_Image_Name::Refresh);
}

void Ingame_Player_Image_Name::Refresh() {
    Text *label = Player_Name_Text.Get();
    // Entry 1 stands for the whole setup: until it and the label are there, character_number keeps
    // its old value too.
    if (Players_Images.size() < 2 || !Players_Images[1].IsSet() || Players_Names.size() < 2 || Players_Names[1].empty() || !label) return;
    character_number = game_data::Instance()->ist_character_no();
    const size_t n = (size_t)character_number;
    // The number is stored before this check. With four entries in both lists 3 is the last
    // accepted, while 4 or -1 returns here.
    if (character_number < 0 || n >= Players_Images.size() || n >= Players_Names.size()) return;
    if (auto *image = GetComponent<Image>()) image->sprite = Players_Images[n];
    label->SetText(Players_Names[n]);
}
