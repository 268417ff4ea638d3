// loading_text: the loading panel of a scene. Told to load a scene (start_loading) or this one again
// (start_loading_loaded), it loads it in the background with the activation held back, shows the
// progress on its two bars and its label (the raw progress on the bars, the percentage of 0.9 on the
// label), and once the load waits at 0.9 it holds "99%" and the bars at 0.98 for 15 frames before it
// lets the new scene take over. Frame waits: the game clock's time scale does not slow it.
//
// Showing the panel clears `loaded` and hides the objects of `objs`. A scene that cannot be loaded
// leaves the current one running; the label then says so.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
} // namespace eng

class loading_text : public eng::Behaviour {
    ENG_COMPONENT(loading_text, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<loading_text> &t);

    std::vector<eng::Ref<eng::GameObject>> objs;
    eng::Ref<eng::Text> percentage_loaded;
    eng::Ref<eng::Image> loading_bar;
    eng::Ref<eng::Image> loading_bar_bg;
    bool loaded = false;
    int counter = 0;

    void OnEnable() override;
    void start_loading(std::string scene_name);
    void start_loading_loaded();

private:
    eng::Routine Load(std::string inScene);
    void Fill(float inAmount);
};
