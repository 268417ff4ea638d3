// Ease: the easing curves of the tweens, in their stored order (scene data uses the numbers or the
// names): Linear, then for each family Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Elastic, Back and
// Bounce the variants In, Out, InOut and OutIn.
#pragma once

#include "engine/core/EnumNames.h"

#include <span>
#include <utility>

enum class Ease : int {
    Linear = 0,
    EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseOutInQuad,
    EaseInCubic, EaseOutCubic, EaseInOutCubic, EaseOutInCubic,
    EaseInQuart, EaseOutQuart, EaseInOutQuart, EaseOutInQuart,
    EaseInQuint, EaseOutQuint, EaseInOutQuint, EaseOutInQuint,
    EaseInSine, EaseOutSine, EaseInOutSine, EaseOutInSine,
    EaseInExpo, EaseOutExpo, EaseInOutExpo, EaseOutInExpo,
    EaseInCirc, EaseOutCirc, EaseInOutCirc, EaseOutInCirc,
    EaseInElastic, EaseOutElastic, EaseInOutElastic, EaseOutInElastic,
    EaseInBack, EaseOutBack, EaseInOutBack, EaseOutInBack,
    EaseInBounce, EaseOutBounce, EaseInOutBounce, EaseOutInBounce,
};
inline constexpr int kEaseCount = 41;
static_assert((int)Ease::EaseOutInBounce == kEaseCount - 1);

template <> struct eng::EnumNames<Ease> {
    static std::span<const std::pair<const char *, Ease>> Get();
};
