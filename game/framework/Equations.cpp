/*
 * Computes eased values for tweens and maps each Ease to its name and its function. Of looks the
 * function up in kTable by the enum's number, and the caller then evaluates it with time, start,
 * change and duration. The curves keep no state, so they can be sampled in any order. Most scale
 * time to 0..1, or to 0..2 for the InOut forms, whose two halves meet at b + c/2.
 */
#include "game/framework/Equations.h"

#include <array>
#include <cmath>

// Pairs every enumerator with its own spelling. The array is static, so the returned span stays
// valid after the call.
std::span<const std::pair<const char *, Ease>> eng::EnumNames<Ease>::Get() {
    static const std::pair<const char *, Ease> k[] = {
        {"Linear", Ease::Linear},
        {"EaseInQuad", Ease::EaseInQuad}, {"EaseOutQuad", Ease::EaseOutQuad}, {"EaseInOutQuad", Ease::EaseInOutQuad}, {"EaseOutInQuad", Ease::EaseOutInQuad},
        {"EaseInCubic", Ease::EaseInCubic}, {"EaseOutCubic", Ease::EaseOutCubic}, {"EaseInOutCubic", Ease::EaseInOutCubic}, {"EaseOutInCubic", Ease::EaseOutInCubic},
        {"EaseInQuart", Ease::EaseInQuart}, {"EaseOutQuart", Ease::EaseOutQuart}, {"EaseInOutQuart", Ease::EaseInOutQuart}, {"EaseOutInQuart", Ease::EaseOutInQuart},
        {"EaseInQuint", Ease::EaseInQuint}, {"EaseOutQuint", Ease::EaseOutQuint}, {"EaseInOutQuint", Ease::EaseInOutQuint}, {"EaseOutInQuint", Ease::EaseOutInQuint},
        {"EaseInSine", Ease::EaseInSine}, {"EaseOutSine", Ease::EaseOutSine}, {"EaseInOutSine", Ease::EaseInOutSine}, {"EaseOutInSine", Ease::EaseOutInSine},
        {"EaseInExpo", Ease::EaseInExpo}, {"EaseOutExpo", Ease::EaseOutExpo}, {"EaseInOutExpo", Ease::EaseInOutExpo}, {"EaseOutInExpo", Ease::EaseOutInExpo},
        {"EaseInCirc", Ease::EaseInCirc}, {"EaseOutCirc", Ease::EaseOutCirc}, {"EaseInOutCirc", Ease::EaseInOutCirc}, {"EaseOutInCirc", Ease::EaseOutInCirc},
        {"EaseInElastic", Ease::EaseInElastic}, {"EaseOutElastic", Ease::EaseOutElastic}, {"EaseInOutElastic", Ease::EaseInOutElastic}, {"EaseOutInElastic", Ease::EaseOutInElastic},
        {"EaseInBack", Ease::EaseInBack}, {"EaseOutBack", Ease::EaseOutBack}, {"EaseInOutBack", Ease::EaseInOutBack}, {"EaseOutInBack", Ease::EaseOutInBack},
        {"EaseInBounce", Ease::EaseInBounce}, {"EaseOutBounce", Ease::EaseOutBounce}, {"EaseInOutBounce", Ease::EaseInOutBounce}, {"EaseOutInBounce", Ease::EaseOutInBounce},
    };
    return k;
}

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;

float Linear(float t, float b, float c, float d) { return c * t / d + b; }

/// Out over the first half of the change, In over the second.
template <float (*Out)(float, float, float, float), float (*In)(float, float, float, float)>
float OutIn(float t, float b, float c, float d) {
    // Each half runs at double speed over half the change. With b = 0, c = 10, d = 2 and the quad
    // pair, t = 0.5 calls Out(1, 0, 5, 2) = 3.75, and t = 1 calls In(0, 5, 5, 2) = 5, so the
    // halves join.
    if (t < d / 2) return Out(t * 2, b, c / 2, d);
    return In(t * 2 - d, b + c / 2, c / 2, d);
}

// --- power curves -------------------------------------------------------------------------------

float InQuad(float t, float b, float c, float d) {
    t /= d;
    return c * t * t + b;
}
float OutQuad(float t, float b, float c, float d) {
    t /= d;
    return -c * t * (t - 2) + b;
}
float InOutQuad(float t, float b, float c, float d) {
    // Time now runs from 0 to 2, and 1 is the midpoint. There the second branch starts with t = 0
    // and gives -c/2 * (0 - 1) = c/2, where the first one ended.
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}

float InCubic(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t + b;
}
float OutCubic(float t, float b, float c, float d) {
    // Shifting time to -1..0 turns the In curve round: the cube climbs from -1 to 0, and adding 1
    // makes that 0 to 1.
    t = t / d - 1;
    return c * (t * t * t + 1) + b;
}
float InOutCubic(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}

float InQuart(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t + b;
}
float OutQuart(float t, float b, float c, float d) {
    t = t / d - 1;
    // An even power is positive on both sides of zero, so the sign of c is flipped here, unlike in
    // the cubic and quintic: t = -1 gives -c * (1 - 1) = 0.
    return -c * (t * t * t * t - 1) + b;
}
float InOutQuart(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + b;
}

float InQuint(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
float OutQuint(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
float InOutQuint(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}

// --- sine, exponential, circular -----------------------------------------------------------------

float InSine(float t, float b, float c, float d) { return -c * std::cos(t / d * (kPi / 2)) + c + b; }
float OutSine(float t, float b, float c, float d) { return c * std::sin(t / d * (kPi / 2)) + b; }
float InOutSine(float t, float b, float c, float d) { return -c / 2 * (std::cos(kPi * t / d) - 1) + b; }

// At t = 0 the power is 2^-10, which would start the curve c/1024 above b; the test makes the
// start exact. OutExpo has the same gap at its end.
float InExpo(float t, float b, float c, float d) { return t == 0 ? b : c * std::pow(2.0f, 10 * (t / d - 1)) + b; }
float OutExpo(float t, float b, float c, float d) { return t == d ? b + c : c * (-std::pow(2.0f, -10 * t / d) + 1) + b; }
float InOutExpo(float t, float b, float c, float d) {
    if (t == 0) return b;
    if (t == d) return b + c;
    t /= d / 2;
    if (t < 1) return c / 2 * std::pow(2.0f, 10 * (t - 1)) + b;
    t -= 1;
    return c / 2 * (-std::pow(2.0f, -10 * t) + 2) + b;
}

float InCirc(float t, float b, float c, float d) {
    t /= d;
    // The clamp keeps the root real when rounding, or a time past d, takes t * t above 1; without
    // it the result would be NaN.
    return -c * (std::sqrt(std::max(0.0f, 1 - t * t)) - 1) + b;
}
float OutCirc(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * std::sqrt(std::max(0.0f, 1 - t * t)) + b;
}
float InOutCirc(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return -c / 2 * (std::sqrt(std::max(0.0f, 1 - t * t)) - 1) + b;
    t -= 2;
    return c / 2 * (std::sqrt(std::max(0.0f, 1 - t * t)) + 1) + b;
}

// --- elastic, back, bounce -----------------------------------------------------------------------

float InElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    // The period p is in the units of d, hence t * d in the sine. The quarter-period shift s puts
    // the sine at -1 when t reaches 0, so the curve lands on b + c. The other end keeps a small
    // residue of the 2^-10 factor, which the early return removes.
    float p = d * 0.3f, s = p / 4;
    t -= 1;
    return -(c * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
float OutElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    float p = d * 0.3f, s = p / 4;
    return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
float InOutElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d / 2;
    // Time is in half durations here, so the end is 2, not 1. Both branches give c/2 at the
    // midpoint.
    if (t == 2) return b + c;
    float p = d * (0.3f * 1.5f), s = p / 4;
    if (t < 1) {
        t -= 1;
        return -0.5f * (c * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    }
    t -= 1;
    return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * 0.5f + c + b;
}

float InBack(float t, float b, float c, float d) {
    const float s = kBackOvershoot;
    t /= d;
    // The bracket is negative until t = s / (s + 1), about 0.63, so the value first dips about a
    // tenth of c below b. Callers must accept values outside the range from b to b + c.
    return c * t * t * ((s + 1) * t - s) + b;
}
float OutBack(float t, float b, float c, float d) {
    const float s = kBackOvershoot;
    t = t / d - 1;
    return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
float InOutBack(float t, float b, float c, float d) {
    // Each half covers only c/2, and the larger s makes up for it: the overshoot stays about a
    // tenth of the whole change.
    const float s = kBackOvershoot * 1.525f;
    t /= d / 2;
    if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

float OutBounce(float t, float b, float c, float d) {
    // Four parabolas, each shifted to its own low point and touching c where it meets the next.
    // For t = 0.5 the second applies: 0.5 - 1.5/2.75 is about -0.045, giving 0.0156 + 0.75 =
    // 0.7656 of c.
    t /= d;
    if (t < 1 / 2.75f) return c * (7.5625f * t * t) + b;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}
// OutBounce played backwards and subtracted from c. It is called with a start of 0 so that b is
// added only once.
float InBounce(float t, float b, float c, float d) { return c - OutBounce(d - t, 0, c, d) + b; }
float InOutBounce(float t, float b, float c, float d) {
    if (t < d / 2) return InBounce(t * 2, 0, c, d) * 0.5f + b;
    return OutBounce(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}

// Positions must follow the enumerators of Ease exactly, since Of indexes by number. The array
// size is fixed, so a forgotten entry would still compile and leave a null pointer at the end.
constexpr std::array<Equations::Function, kEaseCount> kTable = {
    &Linear,
    &InQuad, &OutQuad, &InOutQuad, &OutIn<OutQuad, InQuad>,
    &InCubic, &OutCubic, &InOutCubic, &OutIn<OutCubic, InCubic>,
    &InQuart, &OutQuart, &InOutQuart, &OutIn<OutQuart, InQuart>,
    &InQuint, &OutQuint, &InOutQuint, &OutIn<OutQuint, InQuint>,
    &InSine, &OutSine, &InOutSine, &OutIn<OutSine, InSine>,
    &InExpo, &OutExpo, &InOutExpo, &OutIn<OutExpo, InExpo>,
    &InCirc, &OutCirc, &InOutCirc, &OutIn<OutCirc, InCirc>,
    &InElastic, &OutElastic, &InOutElastic, &OutIn<OutElastic, InElastic>,
    &InBack, &OutBack, &InOutBack, &OutIn<OutBack, InBack>,
    &InBounce, &OutBounce, &InOutBounce, &OutIn<OutBounce, InBounce>,
};

} // namespace

std::span<const Equations::Function> Equations::Table() { return kTable; }

Equations::Function Equations::Of(Ease inEase) {
    int i = (int)inEase;
    // An Ease cast from a stored number can hold any integer, so the range is checked before
    // indexing; -1 or 41 gives Linear.
    return i >= 0 && i < kEaseCount ? kTable[(size_t)i] : &Linear;
}
