/*
 * Loads a scene in the background while showing the progress on two bars and a label. Both start
 * calls run the Load routine, which polls the operation once a frame, holds briefly near the end
 * and then lets the scene activate. The loaded flag ends that loop, so OnEnable clears it for the
 * next load.
 */
#include "game/front_end/loading_text.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <algorithm>

using namespace eng;

ENG_DEFINE_COMPONENT(loading_text)
void loading_text::Reflect(TypeBuilder<loading_text> &t) {
    t.Field("objs", &loading_text::objs)
        .Field("percentage_loaded", &loading_text::percentage_loaded)
        .Field("loading_bar", &loading_text::loading_bar)
        .Field("loading_bar_bg", &loading_text::loading_bar_bg)
        .Op("start_loading", &loading_text::start_loading)
        .Op("start_loading_loaded", &loading_text::start_loading_loaded);
}

void loading_text::OnEnable() {
    loaded = false;
    for (auto &o : objs)
        if (GameObject *g = o.Get()) g->SetActive(false);
}

void loading_text::Fill(float inAmount) {
    if (Image *bar = loading_bar.Get()) bar->SetFillAmount(inAmount);
    if (Image *bg = loading_bar_bg.Get()) bg->SetFillAmount(inAmount);
}

void loading_text::start_loading(std::string scene_name) { StartRoutine(Load(std::move(scene_name)), "Load"); }

void loading_text::start_loading_loaded() { start_loading(Engine::Get().scenes().GetActiveScene().name); }

Routine loading_text::Load(std::string inScene) {
    co_await NextFrame();
    std::shared_ptr<SceneLoadOperation> op = Engine::Get().scenes().LoadSceneAsync(inScene);
    // Without this the scene would take over as soon as it was ready, and the hold at 99% would
    // not be seen.
    op->allowSceneActivation = false;
    while (!op->isDone() && !loaded) {
        const float p = op->progress();
        Fill(p);
        const int percent = (int)(std::clamp(p / 0.9f, 0.0f, 1.0f) * 100.0f);
        // Progress rests at 0.9 while activation is held back, so the label scales by that: 0.45
        // reads as 50%. The exact comparison tells loading from waiting.
        if (p != 0.9f) {
            if (Text *label = percentage_loaded.Get()) label->SetText(fmt::format("{}%", percent));
        } else if (counter > 14) {
            // Counting from 0, 15 frames pass at 99%; the pass that finds 15 releases the scene,
            // and the flag ends the loop a frame later.
            loaded = true;
            Fill(1.0f);
            op->allowSceneActivation = true;
        } else {
            Fill(0.98f);
            counter += 1;
            if (Text *label = percentage_loaded.Get()) label->SetText("99%");
        }
        co_await NextFrame();
    }
    if (op->failed()) {
        Log::Error("the loading panel could not load \"{}\"", inScene);
        if (Text *label = percentage_loaded.Get()) label->SetText("cannot load");
    }
}
