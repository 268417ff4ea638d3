// KestUIFadeOutNIn: fades every image and text under its object in, out, or in and out again.
//
// When enabled it optionally drops them to (almost) invisible at once, then after Delay seconds of
// game time runs BeginAlpha. The cross-fades themselves ignore the time scale, so a paused game's
// panels still fade. Fade0To1to0 fades in over TimeDuration and drops back TimeStayAt1 seconds
// (game time) after starting.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

#include <span>
#include <utility>

enum class FadeType : int { FadeIn = 0, FadeOut = 1, Fade0To1to0 = 2 };

template <> struct eng::EnumNames<FadeType> {
    static std::span<const std::pair<const char *, FadeType>> Get();
};

class KestUIFadeOutNIn : public eng::Behaviour {
    ENG_COMPONENT(KestUIFadeOutNIn, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<KestUIFadeOutNIn> &t);

    FadeType fadeType = FadeType::FadeIn;
    float TimeDuration = 4.0f;
    float TimeStayAt1 = 4.0f;
    float Delay = 0.0f;
    bool SetAlphaToZeroOnEnable = true;

    /// What SetAlphaToZero fades to, and how long it takes.
    static constexpr float kNearlyInvisible = 0.01f;

    void OnEnable() override;

    void BeginAlpha();
    void SetAlphaToZero();
    /// Every image and text of this object and its active children cross-fades to `alpha`.
    void changeImageNText(float alpha, float TimeDuration);
};
