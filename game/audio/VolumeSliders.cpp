/*
 * Both sliders run one loop: a drag saves the preference, and set_value() reads it back into the
 * slider and the shared static level, so all three agree.
 */
#include "game/audio/VolumeSliders.h"

#include "game/audio/GameManager1.h"
#include "game/framework/SaveKeys.h"

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Slider.h"

#include <cmath>

using namespace eng;

ENG_DEFINE_COMPONENT(VolumeSlider)
void VolumeSlider::Reflect(TypeBuilder<VolumeSlider> &t) {
    t.Field("sen_slider", &VolumeSlider::sen_slider)
        .Op("set_value", &VolumeSlider::set_value)
        .Op("on_slider_change", &VolumeSlider::on_slider_change);
}

void VolumeSlider::set_value() {
    const float level = GameManager1::ReadLevel(mKey);
    // on_slider_change() ends up here too, so a set that notified would call it again.
    if (Slider *s = sen_slider.Get()) s->SetValueWithoutNotify(level);
    mLevel = level;
}

void VolumeSlider::on_slider_change() {
    const Slider *s = sen_slider.Get();
    // NaN fails both comparisons of a clamp and could reach the store; returning here keeps the
    // last saved level.
    if (!s || std::isnan(s->value())) return;
    Prefs::SetFloat(mKey, Clamp01(s->value()));
    set_value();
}

ENG_DEFINE_COMPONENT(music_senstivity_value)
music_senstivity_value::music_senstivity_value() : VolumeSlider(Keys::music_value, GameManager1::music_volume) {}

ENG_DEFINE_COMPONENT(sound_senstivity_value)
sound_senstivity_value::sound_senstivity_value() : VolumeSlider(Keys::sound_value, GameManager1::sound_volume) {}
