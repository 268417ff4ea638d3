/*
 * Keeps a toggle widget and a saved switch in step. Each frame the saved value is copied to the
 * widget, and a press goes the other way, from the widget to the saved value. The isMusic flag
 * selects which switch is followed.
 */
#include "game/audio/SoundSwitchToggle.h"

#include "game/framework/SaveKeys.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Toggle.h"

using namespace eng;

ENG_DEFINE_COMPONENT(SoundSwitchToggle)
void SoundSwitchToggle::Reflect(TypeBuilder<SoundSwitchToggle> &t) {
    t.Field("isMusic", &SoundSwitchToggle::isMusic)
        .Field("toggle", &SoundSwitchToggle::toggle)
        .Op("on_toggle_change", &SoundSwitchToggle::on_toggle_change);
}

bool SoundSwitchToggle::SwitchIsOn() const {
    return Prefs::GetString(isMusic ? Keys::Music : Keys::Sound) != Keys::kMuted;
}

void SoundSwitchToggle::OnEnable() {
    Kest::OnEnable();
    ShowSaved();
}

void SoundSwitchToggle::ShowSaved() {
    // Drawn without raising the toggle's callbacks: only a player's press stores anything.
    if (Toggle *t = toggle.Get()) t->isOn = SwitchIsOn();
}

void SoundSwitchToggle::on_toggle_change() {
    const Toggle *t = toggle.Get();
    if (!t) return;
    // The press has to be stored, or the next Update would draw the toggle back to the old saved
    // state.
    Prefs::SetString(isMusic ? Keys::Music : Keys::Sound, t->isOn ? Keys::kUnmuted : Keys::kMuted);
    Log::Info("sound settings: {} {}", isMusic ? "music" : "sound", t->isOn ? "on" : "off");
    if (isMusic) PlayerSingleShotSound("Click");
}
