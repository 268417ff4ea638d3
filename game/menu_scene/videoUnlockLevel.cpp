/*
 * Offers the level named by the saved "nextLevel" key for a video, and moves that key on with each
 * reward. OnEnable loads it into `nextLevel` and writes it into the info text; OnDisable searches
 * the text for that same value to restore the placeholder. So `nextLevel` has to stay unchanged
 * while the panel is showing.
 */
#include "game/menu_scene/videoUnlockLevel.h"

#include "game/framework/SaveKeys.h"
#include "game/menu_scene/LevelNames.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"

using namespace eng;

ENG_DEFINE_COMPONENT(videoUnlockLevel)

void videoUnlockLevel::Reflect(TypeBuilder<videoUnlockLevel> &t) {
    t.Field("nextLevel", &videoUnlockLevel::nextLevel)
        .Field("infoText", &videoUnlockLevel::infoText)
        .Field("buttonText", &videoUnlockLevel::buttonText)
        .Field("LevelSelMenu", &videoUnlockLevel::LevelSelMenu)
        .Op("OnVideoWatched", &videoUnlockLevel::OnVideoWatched);
}

namespace {
constexpr std::string_view kPlaceholder = "#####";

void Replace(Text *ioText, std::string_view inFrom, std::string_view inTo) {
    // An empty search text would match at position 0 and insert the new text there. Past this
    // check, only the first match is replaced.
    if (!ioText || inFrom.empty()) return;
    const size_t at = ioText->text.find(inFrom);
    if (at != std::string::npos) ioText->text.replace(at, inFrom.size(), inTo);
}

/// The saved "nextLevel", created as "Level_2" on first use; a value of another form starts again.
std::string SavedNextLevel() {
    if (!Prefs::HasKey(Keys::nextLevel)) Prefs::SetString(Keys::nextLevel, Keys::kFirstNextLevel);
    std::string value = Prefs::GetString(Keys::nextLevel, Keys::kFirstNextLevel);
    std::string prefix;
    int n = 0;
    // "Level_7" splits into "Level" and 7 and is kept; "Level_0" and "AirportLevel_7" are refused,
    // and the store goes back to the first key.
    if (!LevelNames::SplitNumbered(value, prefix, n) || prefix != "Level" || n <= 0) {
        Log::Warning("saved \"nextLevel\" = \"{}\" is not a level key; starting again at {}", value, Keys::kFirstNextLevel);
        value = std::string(Keys::kFirstNextLevel);
        Prefs::SetString(Keys::nextLevel, value);
    }
    return value;
}
} // namespace

void videoUnlockLevel::OnEnable() {
    Kest::OnEnable();
    if (Text *b = buttonText.Get()) b->SetText(IsVideoAdAvailable() ? "Watch Video " : "Not Available NOW");
    nextLevel = SavedNextLevel();
    Replace(infoText.Get(), kPlaceholder, nextLevel);
}

void videoUnlockLevel::OnDisable() {
    Kest::OnDisable();
    Replace(infoText.Get(), nextLevel, kPlaceholder);
}

// Hiding the panel is also what makes OnDisable restore the info text, which OnVideoWatched counts
// on.
void videoUnlockLevel::BackToLevels() {
    if (GameObject *levels = LevelSelMenu.Get()) levels->SetActive(true);
    gameObject()->SetActive(false);
}

void videoUnlockLevel::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    const std::string_view name = sender.Text();
    if (name.find("watchVideo") != std::string_view::npos)
        ShowVideoReWard();
    else if (name.find("backToLevelSelection") != std::string_view::npos)
        BackToLevels();
}

void videoUnlockLevel::OnVideoWatched() {
    // Covers a reward that arrives before the panel was ever enabled.
    if (nextLevel.empty()) nextLevel = SavedNextLevel();
    // Starting from "Level_4": that key becomes 3, n is 4 and "Level_5" is saved. BackToLevels
    // then runs while `nextLevel` is still "Level_4", the value the text has to be searched for.
    PlayerPrefs::SetInt(nextLevel, 3);
    std::string prefix;
    int n = 0;
    LevelNames::SplitNumbered(nextLevel, prefix, n);
    const std::string following = "Level_" + std::to_string(n + 1);
    Prefs::SetString(Keys::nextLevel, following);
    Log::Info("rewarded unlock: {} given three stars", nextLevel);
    BackToLevels();
    // After the panel put its text back: a second reward before it shows again fills the next key.
    nextLevel = following;
}
