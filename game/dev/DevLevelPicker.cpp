#include "game/dev/DevLevelPicker.h"

#include "game/framework/game_data.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

#include <charconv>

using namespace eng;

ENG_DEFINE_COMPONENT(DevLevelPicker)
void DevLevelPicker::Reflect(TypeBuilder<DevLevelPicker> &t) {
    t.Field("buttonPrefix", &DevLevelPicker::buttonPrefix).Field("quitConfirm", &DevLevelPicker::quitConfirm);
}

namespace {
constexpr std::string_view kYes = "ExitYes", kNo = "ExitNo";
} // namespace

bool DevLevelPicker::AskingToQuit() const {
    const GameObject *panel = quitConfirm.Get();
    return panel && panel->activeSelf();
}

void DevLevelPicker::Awake() {
    // A level left from its pause card arrives with the clock stopped; the screen's clock runs.
    Time::SetTimeScale(1.0f);
    Log::Info("level picker: open");
}

void DevLevelPicker::Update() {
    GameObject *panel = quitConfirm.Get();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Without a panel (a stripped-down screen) the back key still does what it says.
        if (!panel || AskingToQuit())
            Engine::Get().RequestQuit();
        else
            panel->SetActive(true);
        return;
    }
    // Any other key is "no". Pointer presses are not keys (they reach the panel's buttons), and
    // neither are modifiers and the function keys (F12 takes a picture of the question).
    if (!AskingToQuit()) return;
    for (int k = int(KeyCode::None) + 1; k < int(KeyCode::Count); ++k) {
        const KeyCode key = KeyCode(k);
        if (key == KeyCode::LeftShift || key == KeyCode::LeftControl || (key >= KeyCode::F1 && key <= KeyCode::F12)) continue;
        if (Input::GetKeyDown(key)) {
            panel->SetActive(false);
            return;
        }
    }
}

void DevLevelPicker::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    std::string_view name = sender.Text();
    if (name == kYes && AskingToQuit()) {
        Engine::Get().RequestQuit();
        return;
    }
    if (name == kNo) {
        if (GameObject *panel = quitConfirm.Get()) panel->SetActive(false);
        return;
    }
    if (AskingToQuit()) return;  // the panel covers the grid; nothing else is chosen meanwhile
    if (name.size() <= buttonPrefix.size() || name.substr(0, buttonPrefix.size()) != buttonPrefix) return;
    std::string_view digits = name.substr(buttonPrefix.size());
    int level = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (ec != std::errc() || end != digits.data() + digits.size() || level < 1) return;
    chosenLevel = level;
    game_data::mInstance()->level_no = level;
    Log::Info("level picker: level {}", level);
}
