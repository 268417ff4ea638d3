// popup_scaling and popup_scaling_disable: a panel growing into view. Each showing (the first one at
// start, later ones when shown again, with QuickSlideOnEnable) starts from `initial_scale_factor` and
// eases toward `final_scale_factor`: each frame the scale moves by curve(t) of the distance left while
// the progress t runs from 0 to 1 at `speed` per second. With the game clock stopped (time scale at
// most 0.1) the progress still moves, 0.03 a frame, and the scale takes two steps, so panels of a
// paused level still pop in. At the end (popup_scaling: t >= 1; popup_scaling_disable: t >= 0.5) the
// objects of `next_obj` are revealed. A sound-timed panel runs with its hit sound instead and, at 0.3,
// plays it again and makes `sound_end_effect`. Once it is done a panel does nothing per frame.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

#include <vector>

class popup_scaling : public eng::Behaviour {
    ENG_COMPONENT(popup_scaling, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<popup_scaling> &t);

    eng::AnimationCurve curve;
    float speed = 1.0f;
    float initial_scale_factor = 0.6f;
    float final_scale_factor = 1.0f;
    bool QuickSlideOnEnable = true;
    std::vector<eng::Ref<eng::GameObject>> next_obj;
    bool is_sound_depended = false;
    eng::AudioClipRef hit_sound;
    eng::PrefabRef sound_end_effect;
    float instantiate_z_pos = -22.0f;
    float incrementStep = 0.0f;
    float sound_time = 0.0f;
    bool first_time = true;
    bool once = false;

    void Start() override;
    void OnEnable() override;
    void Update() override;

protected:
    /// 1 for popup_scaling, 0.5 for popup_scaling_disable: where next_obj is revealed.
    virtual bool Disabling() const { return false; }
    virtual void EndStep();
    void Begin();
    void PlayHit();
    float mScale = 1.0f;
};

class popup_scaling_disable : public popup_scaling {
    ENG_COMPONENT(popup_scaling_disable, popup_scaling)
public:
    static void Reflect(eng::TypeBuilder<popup_scaling_disable> &t);

    float instantiate_x_pos = -22.0f;
    float instantiate_y_pos = -22.0f;

protected:
    bool Disabling() const override { return true; }
    void EndStep() override;
};
