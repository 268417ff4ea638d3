// Ingame_Player_Image_Name: a badge showing the chosen character (game_data's character number):
// its picture on the image of the badge's own object and its name in `Player_Name_Text`, both lists
// indexed by character number (entry 0 empty). It refreshes when created, when it starts and when
// enabled, once entry 1 of both lists and the label are set. A character number outside the lists
// leaves the badge as it is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

class Ingame_Player_Image_Name : public eng::Behaviour {
    ENG_COMPONENT(Ingame_Player_Image_Name, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<Ingame_Player_Image_Name> &t);

    std::vector<eng::SpriteRef> Players_Images;
    std::vector<std::string> Players_Names;
    eng::Ref<eng::Text> Player_Name_Text;
    int character_number = 0;

    void Awake() override { Refresh(); }
    void Start() override { Refresh(); }
    void OnEnable() override { Refresh(); }
    void Refresh();
};
