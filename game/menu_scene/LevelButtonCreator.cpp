/*
 * Fills a panel with numbered copies of one template button, taking the first number from the
 * template's own name.
 */
#include "game/menu_scene/LevelButtonCreator.h"

#include "game/menu_scene/LevelNames.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

#include <string>

using namespace eng;

ENG_DEFINE_COMPONENT(LevelButtonCreator)
ENG_DEFINE_COMPONENT(LevelObject)

void LevelButtonCreator::Reflect(TypeBuilder<LevelButtonCreator> &t) {
    t.Field("FirstButton", &LevelButtonCreator::FirstButton)
        .Field("ObjToCreateCount", &LevelButtonCreator::ObjToCreateCount)
        .Field("startingNumber", &LevelButtonCreator::startingNumber)
        .Field("DoOnce", &LevelButtonCreator::DoOnce)
        .Op("CreateButtons", &LevelButtonCreator::CreateButtons);
}

void LevelButtonCreator::Start() { CreateButtons(); }

void LevelButtonCreator::CreateButtons() {
    GameObject *tmpl = FirstButton.Get();
    if (!tmpl || DoOnce) return;
    std::string prefix;
    int a = 0;
    if (!LevelNames::SplitNumbered(tmpl->name(), prefix, a)) {
        Log::Error("level button template \"{}\" (under \"{}\") is not named prefix_number; no buttons made", tmpl->name(), name());
        return;
    }
    // Copied first because ObjToCreateCount is overwritten before the loop, which still needs the
    // original count.
    const int n = ObjToCreateCount;
    startingNumber = a + 1;
    ObjToCreateCount = n + a + 1;
    // The template is one of the n: "Level_9" with a count of 8 gives copies 10 to 16. A count of
    // 1 or less makes none.
    for (int number = a + 1; number <= a + n - 1; ++number) {
        GameObject *copy = Instantiate(tmpl, transform());
        if (!copy) break;
        copy->SetName(prefix + "_" + std::to_string(number));
    }
    // A missing or wrongly named template returns before this, so a later call can still make the
    // buttons.
    DoOnce = true;
}
