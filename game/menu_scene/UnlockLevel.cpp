/*
 * Closes a level button in Awake and opens it in Start if its saved key allows; a second component
 * fills the level keys in a specially named build. The gate reads its key only in Start, so a
 * later change to the key doesn't move the cover or the button.
 */
#include "game/menu_scene/UnlockLevel.h"

#include "game/framework/KestButton.h"
#include "game/framework/SaveKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/services/DeviceServices.h"
#include "engine/storage/PlayerPrefs.h"

using namespace eng;

ENG_DEFINE_COMPONENT(UnlockLevel)
ENG_DEFINE_COMPONENT(AllLevelsUnlock)

void UnlockLevel::Reflect(TypeBuilder<UnlockLevel> &t) {
    t.Field("BlackImage", &UnlockLevel::BlackImage).Field("PreLevelName", &UnlockLevel::PreLevelName);
}

void UnlockLevel::Awake() {
    if (GameObject *cover = BlackImage.Get()) cover->SetActive(true);
    if (auto *button = GetComponent<KestButton>()) button->SetEnabled(false);
}

void UnlockLevel::Start() {
    // An absent key reads as 0 and keeps the button closed, as an empty key name does.
    if (PreLevelName.empty() || PlayerPrefs::GetInt(PreLevelName, 0) != 1) return;
    if (GameObject *cover = BlackImage.Get()) cover->SetActive(false);
    if (auto *button = GetComponent<KestButton>()) button->SetEnabled(true);
}

void AllLevelsUnlock::OnEnable() {
    if (DeviceServices::Get().ProductName().find("allLevels") == std::string::npos) return;
    // Runs at each enabling and overwrites whatever the keys held.
    for (int i = 0; i < kLevelKeys; ++i) Prefs::SetInt(Keys::Level_(i), 3);
    Log::Info("all levels unlocked (an \"allLevels\" build)");
}
