/*
 * Animates a panel's scale frame by frame. Begin resets the run, Update advances the progress and
 * the scale, and EndStep adds the extra sound and effect of a sound-timed panel. The flag once is
 * shared by these steps: Begin lowers it, and whoever raises it stops the one-time action from
 * happening again in that run.
 */
#include "game/front_end/popup_scaling.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

using namespace eng;

ENG_DEFINE_COMPONENT(popup_scaling)
void popup_scaling::Reflect(TypeBuilder<popup_scaling> &t) {
    t.Field("curve", &popup_scaling::curve)
        .Field("speed", &popup_scaling::speed)
        .Field("initial_scale_factor", &popup_scaling::initial_scale_factor)
        .Field("final_scale_factor", &popup_scaling::final_scale_factor)
        .Field("QuickSlideOnEnable", &popup_scaling::QuickSlideOnEnable)
        .Field("next_obj", &popup_scaling::next_obj)
        .Field("is_sound_depended", &popup_scaling::is_sound_depended)
        .Field("hit_sound", &popup_scaling::hit_sound)
        .Field("sound_end_effect", &popup_scaling::sound_end_effect)
        .Field("instantiate_z_pos", &popup_scaling::instantiate_z_pos);
}

ENG_DEFINE_COMPONENT(popup_scaling_disable)
void popup_scaling_disable::Reflect(TypeBuilder<popup_scaling_disable> &t) {
    t.Field("instantiate_x_pos", &popup_scaling_disable::instantiate_x_pos)
        .Field("instantiate_y_pos", &popup_scaling_disable::instantiate_y_pos);
}

void popup_scaling::PlayHit() {
    AudioClipPtr clip = hit_sound.Get();
    auto *source = gameObject()->GetComponent<AudioSource>();
    if (clip && source) source->PlayOneShot(clip, 1.0f);
}

// The follow-up objects are hidden even without QuickSlideOnEnable. Scale and progress are then
// left alone, so a panel that had already finished reveals them again at its next Update.
void popup_scaling::Begin() {
    once = false;
    for (const Ref<GameObject> &o : next_obj)
        if (GameObject *g = o.Get()) g->SetActive(false);
    if (!QuickSlideOnEnable) return;
    mScale = initial_scale_factor;
    transform()->SetLocalScale({mScale, mScale, mScale});
    incrementStep = 0.0f;
    if (is_sound_depended) {
        PlayHit();
        AudioClipPtr clip = hit_sound.Get();
        // Without a clip the length is 0, which Update treats as a run that completes in one step.
        sound_time = clip ? float(clip->Length()) : 0.0f;
    }
}

void popup_scaling::Start() {
    first_time = false;
    Begin();
}

// Before Start has run this does nothing, so the first showing is not begun twice.
void popup_scaling::OnEnable() {
    if (!first_time) Begin();
}

// Lowering is_sound_depended keeps this from running again on the next frame, as once is not
// raised here. The rest of the growth is timed by speed.
void popup_scaling::EndStep() {
    PlayHit();
    if (sound_end_effect) {
        const Vec3 p = transform()->position();
        Instantiate(*sound_end_effect.get(), Vec3{p.x, p.y, instantiate_z_pos}, Quat::Identity());
    }
    is_sound_depended = false;
}

void popup_scaling_disable::EndStep() {
    // is_sound_depended stays set in this version, so once is what keeps the step from repeating.
    once = true;
    if (sound_end_effect)
        Instantiate(*sound_end_effect.get(), Vec3{instantiate_x_pos, instantiate_y_pos, instantiate_z_pos}, Quat::Identity());
}

void popup_scaling::Update() {
    const float t = incrementStep;
    if (!Disabling()) {
        if (t >= 1.0f) {
            if (!once) {
                once = true;
                for (const Ref<GameObject> &o : next_obj)
                    if (GameObject *g = o.Get()) g->SetActive(true);
            }
            return;
        }
    } else {
        if (t >= 0.5f && !once) {
            once = true;
            for (const Ref<GameObject> &o : next_obj)
                if (GameObject *g = o.Get()) g->SetActive(true);
        }
        if (t >= 1.0f) return;
    }
    const float f = final_scale_factor;
    // An empty curve gives 1, which covers the whole distance in one step. The clamp keeps a curve
    // that leaves 0 to 1 from overshooting or moving backwards.
    auto blend = [this] { return Clamp01(curve.keys.empty() ? 1.0f : curve.Evaluate(incrementStep)); };
    // A stopped clock gives no deltaTime, so a fixed step stands in: 0.03 a frame reaches 1 in
    // about 34 frames. With a blend of 0.5 the two scale steps take 0.6 to 0.8 and then 0.9 on the
    // way to 1.
    if (Time::timeScale() <= 0.1f) {
        incrementStep += 0.03f;
        mScale += (f - mScale) * blend();
    }
    mScale += (f - mScale) * blend();
    if (!is_sound_depended) {
        incrementStep += speed * Time::deltaTime();
    } else {
        // Progress 1 equals the clip's length: with a 2 second clip, 0.3 is reached after 0.6
        // seconds.
        incrementStep += sound_time > 0.0f ? Time::deltaTime() / sound_time : 1.0f;
        if (incrementStep >= 0.3f && !once) EndStep();
    }
    transform()->SetLocalScale({mScale, mScale, mScale});
}
