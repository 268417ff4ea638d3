// SoundSwitchToggle: an on/off widget (the engine's Toggle) for the music switch ("Music", with
// `isMusic`) or the sound switch ("Sound"). The toggle shows "on" exactly while the switch does not
// hold "yes"; it is drawn from the saved switch when enabled and every frame, so a switch changed
// elsewhere (the main menu, the pause panel's buttons) shows here at once. on_toggle_change(), bound
// to the toggle's value-changed callback, stores "no" when it is on and "yes" when it is off; turning
// the music switch also asks for the "Click" cue (as the menus' music buttons do; the sound switch
// stays quiet). The mute followers (music_sound_on_off) act on the next frame.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

namespace eng {
class Toggle;
}

class SoundSwitchToggle : public Kest {
    ENG_COMPONENT(SoundSwitchToggle, Kest)
public:
    static void Reflect(eng::TypeBuilder<SoundSwitchToggle> &t);

    bool isMusic = true;
    eng::Ref<eng::Toggle> toggle;

    void OnEnable() override;
    void Update() override { ShowSaved(); }
    void on_toggle_change();

    /// True while the followed switch is on (not "yes").
    bool SwitchIsOn() const;

private:
    void ShowSaved();
};
