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
void DevLevelPicker::Reflect(TypeBuilder<DevLevelPicker> &t) { t.Field("buttonPrefix", &DevLevelPicker::buttonPrefix); }

void DevLevelPicker::Awake() {
    // A level left from its pause card arrives with the clock stopped; the screen's clock runs.
    Time::SetTimeScale(1.0f);
    Log::Info("level picker: open");
}

void DevLevelPicker::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Engine::Get().RequestQuit();
}

void DevLevelPicker::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    std::string_view name = sender.Text();
    if (name.size() <= buttonPrefix.size() || name.substr(0, buttonPrefix.size()) != buttonPrefix) return;
    std::string_view digits = name.substr(buttonPrefix.size());
    int level = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (ec != std::errc() || end != digits.data() + digits.size() || level < 1) return;
    chosenLevel = level;
    game_data::mInstance()->level_no = level;
    Log::Info("level picker: level {}", level);
}
