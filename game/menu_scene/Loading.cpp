/*
 * Runs the wait, the check and the background load behind the loading panel. OnEnable resets the
 * display and starts loadLevel, which stores the running load in async. That member links the
 * rest: Update draws progress only while it holds an unfinished load, and BackToLevelSelection
 * refuses to leave once it is set.
 */
#include "game/menu_scene/Loading.h"

#include "game/framework/Extensions.h"
#include "game/framework/SaveKeys.h"
#include "game/menu_scene/LevelNames.h"
#include "game/menu_scene/MenuPanels.h"

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <algorithm>

using namespace eng;

ENG_DEFINE_COMPONENT(Loading)

void Loading::Reflect(TypeBuilder<Loading> &t) {
    t.Field("progressBallImage", &Loading::progressBallImage)
        .Field("loadinTextCount", &Loading::loadinTextCount)
        .Field("loadingHeader", &Loading::loadingHeader)
        .Field("loadingStrings", &Loading::loadingStrings)
        .Field("startingVolume", &Loading::startingVolume)
        .Field("failedNotice", &Loading::failedNotice)
        .Field("failedText", &Loading::failedText)
        .Op("BackToLevelSelection", &Loading::BackToLevelSelection);
}

void Loading::OnEnable() {
    // An operation left from an earlier showing would block BackToLevelSelection and could feed
    // old progress to Update during the start delay.
    async.reset();
    MenuPanels::SetActive(failedNotice, false);
    StartRoutine(loadLevel(), "loadLevel");
    if (Text *label = loadinTextCount.Get()) label->SetText("1%");
    if (Image *bar = progressBallImage.Get()) bar->SetFillAmount(0.0f);
    // Filled afresh at each showing: the list never grows beyond its six headings.
    loadingStrings = {"Loading", "Loading.", "Loading..", "Loading...", "Loading....", "Loading....."};
}

Routine Loading::loadLevel() {
    co_await WaitForSeconds(kStartDelay);
    // Read after the delay, so the name that counts is the one saved when the wait ends, not when
    // the panel appeared.
    const std::string level = Prefs::GetString(Keys::LevelName);
    // The scene file is checked before any load starts, so async stays empty on failure and the
    // way back remains open.
    if (level.empty() || !Content::Exists("scenes/" + level + ".json")) {
        Log::Warning("loading: no level scene named \"{}\"; nothing loaded", level);
        if (Text *t = failedText.Get())
            t->SetText(level.empty() ? std::string("No level chosen yet: pick one on a world's panel.")
                                     : fmt::format("Level \"{}\" could not be found.", LevelNames::Shown(level)));
        MenuPanels::SetActive(failedNotice, true);
        co_return;
    }
    Log::Info("loading: {}", level);
    async = Engine::Get().scenes().LoadSceneAsync(level);
    co_await WaitFor(async);
}

void Loading::Update() {
    // During the start delay and after a failed check async is empty, and the values set by
    // OnEnable stay on screen.
    if (async && !async->isDone()) ShowProgress(async->progress());
}

void Loading::ShowProgress(float inProgress) {
    // Progress of 0.9 already means a full bar: 0.54 gives 0.6 and the label "60%", and anything
    // above 0.9 is held at 1.
    const float fill = std::clamp(Extensions::Remap(inProgress, 0.0f, 0.9f, 0.0f, 1.0f), 0.0f, 1.0f);
    if (Image *bar = progressBallImage.Get()) bar->SetFillAmount(fill);
    if (Text *label = loadinTextCount.Get()) label->SetText(fmt::format("{}%", Extensions::RoundToInt(fill * 100.0f)));
    if (Text *heading = loadingHeader.Get(); heading && !loadingStrings.empty()) {
        const int last = (int)loadingStrings.size() - 1;
        // With six headings last is 5, so 0.54 maps to 3 and shows "Loading...". The clamp keeps
        // the index inside the list whatever progress comes in.
        const int index = std::clamp(Extensions::RoundToInt(Extensions::Remap(inProgress, 0.0f, 0.9f, 0.0f, (float)last)), 0, last);
        heading->SetText(loadingStrings[(size_t)index]);
    }
}

void Loading::BackToLevelSelection() {
    if (async) return;  // a load is on its way: the menu is about to be replaced
    // The name must match the one given to StartRoutine in OnEnable. Stopping it means that
    // leaving during the start delay does not load a level afterwards.
    StopRoutine("loadLevel");
    gameObject()->SetActive(false);
    MenuPanels::Tween("LevelSelection");
    MenuPanels::Set(MenuStates::LevelSelection, MenuStates::PlaySelections);
}
