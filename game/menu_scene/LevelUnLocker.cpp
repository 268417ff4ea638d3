/*
 * Decides whether a level button is open and how many stars it shows. ShowStars does all of it in
 * one pass: it takes the number from the button's name, reads the previous level's stars and its
 * own from the saved data, and sets the lock, the touch area and the stars from the result.
 */
#include "game/menu_scene/LevelUnLocker.h"

#include "game/framework/SaveKeys.h"
#include "game/menu_scene/LevelButtonCreator.h"
#include "game/menu_scene/LevelNames.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

using namespace eng;

ENG_DEFINE_COMPONENT(LevelUnLocker)

void LevelUnLocker::Reflect(TypeBuilder<LevelUnLocker> &t) {
    t.Field("lockButton", &LevelUnLocker::lockButton)
        .Field("levelCount", &LevelUnLocker::levelCount)
        .Field("buttonImage", &LevelUnLocker::buttonImage)
        .Field("Stars", &LevelUnLocker::Stars)
        .Field("awardedStars", &LevelUnLocker::awardedStars)
        .Field("levelScenePrefix", &LevelUnLocker::levelScenePrefix)
        .Op("ShowStars", &LevelUnLocker::ShowStars);
}

// ShowStars depends on the button's name, and LevelButtonCreator names a copy only after
// Instantiate returns. Read at once, the name could still be the template's.
void LevelUnLocker::OnEnable() { Invoke("ShowStars", kShowDelay); }

// The creator is looked for on the direct parent only, where LevelButtonCreator puts its copies.
// If "Level_9" is the template, it is open even while level 8 has no stars.
bool LevelUnLocker::IsFirstOfWorld(int inLevel) const {
    if (inLevel == 1) return true;
    Transform *parent = transform()->parent();
    auto *creator = parent ? parent->gameObject()->GetComponent<LevelButtonCreator>() : nullptr;
    return creator && creator->FirstButton.Get() == gameObject();
}

void LevelUnLocker::ShowStars() {
    const std::string &buttonName = gameObject()->name();
    std::string prefix;
    int n = 0;
    const bool named = LevelNames::SplitNumbered(buttonName, prefix, n);
    if (!named) Log::Error("level button \"{}\" has no level number in its name; it stays locked", buttonName);

    // 1.
    if (Text *count = levelCount.Get()) {
        count->SetText(std::to_string(n));
        count->raycastTarget = false;
    }
    Image *image = buttonImage.Get();
    // The image must sit on another object than this component: the button's own short name is the
    // key its stars are read by, and it has to stay "Level_5".
    if (image && named) image->gameObject()->SetName(levelScenePrefix + buttonName);

    // 2.
    const bool previousPlayed = named && Prefs::GetInt(Keys::Level_(n - 1)) != 0;
    mOpen = named && (previousPlayed || IsFirstOfWorld(n));

    // 3.
    int stars = named ? PlayerPrefs::GetInt(buttonName, 0) : 0;
    if (stars < 0 || stars > 3) {
        Log::Warning("saved stars \"{}\" = {} are not 0 to 3; showing {}", buttonName, stars, std::clamp(stars, 0, 3));
        stars = std::clamp(stars, 0, 3);
    }
    awardedStars = stars;
    // Own stars override the rule above: level 5 with two stars opens even if level 4 has none.
    if (awardedStars != 0) mOpen = true;

    if (GameObject *lock = lockButton.Get()) lock->SetActive(!mOpen);
    // Set together with the lock from the same flag, so a locked button never takes touches.
    if (image) image->raycastTarget = mOpen;
    for (size_t i = 0; i < Stars.size(); ++i)
        if (GameObject *s = Stars[i].Get()) s->SetActive((int)i < awardedStars);
}
