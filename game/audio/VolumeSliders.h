// The two volume sliders of the settings panels: music_senstivity_value stores the music level
// ("music_value", GameManager1::music_volume), sound_senstivity_value the sound level ("sound_value",
// GameManager1::sound_volume). They differ only in the key and the level they keep.
//
// set_value(), run when the slider is enabled and when it starts: reads the saved level (created
// with 0.5 when absent), puts `sen_slider` there without raising its change callbacks, and makes it
// the current level. on_slider_change(), bound to the slider's value-changed callback: saves the
// slider's value clamped to 0..1, then set_value(). A missing slider stores nothing and moves nothing.
#pragma once

#include "game/framework/SaveKey.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Slider;
}

/// What the two sliders share; `Level` is the static level the slider keeps current.
class VolumeSlider : public eng::Behaviour {
    ENG_COMPONENT(VolumeSlider, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<VolumeSlider> &t);

    eng::Ref<eng::Slider> sen_slider;

    void OnEnable() override { set_value(); }
    void Start() override { set_value(); }
    void set_value();
    void on_slider_change();

protected:
    VolumeSlider(const Key<float> &inKey, float &ioLevel) : mKey(inKey), mLevel(ioLevel) {}

private:
    const Key<float> &mKey;
    float &mLevel;
};

class music_senstivity_value : public VolumeSlider {
    ENG_COMPONENT(music_senstivity_value, VolumeSlider)
public:
    static void Reflect(eng::TypeBuilder<music_senstivity_value> &) {}
    music_senstivity_value();
};

class sound_senstivity_value : public VolumeSlider {
    ENG_COMPONENT(sound_senstivity_value, VolumeSlider)
public:
    static void Reflect(eng::TypeBuilder<sound_senstivity_value> &) {}
    sound_senstivity_value();
};
