/*
 * Converts and reads small values and looks up objects by name, keeping no state between calls.
 * Search walks a transform tree by calling itself on the children. The number helpers stand alone,
 * and KestAction and KestButton use TryParseInt to read amounts given as text.
 */
#include "game/framework/Extensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <charconv>
#include <cmath>
#include <limits>

float Extensions::Remap(float value, float from1, float to1, float from2, float to2, bool isClamped) {
    if (isClamped) {
        if (value < from1)
            value = from1;
        else if (value > to1)
            value = to1;
    }
    // Remapping 5 from [0, 10] to [100, 200] gives 5 / 10 * 100 + 100 = 150.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

eng::Transform *Extensions::Search(eng::Transform *target, std::string_view name) {
    if (!target) return nullptr;
    if (target->gameObject()->name() == name) return target;
    for (eng::Transform *child : target->children())
        if (eng::Transform *hit = Search(child, name)) return hit;
    return nullptr;
}

int Extensions::RoundToInt(float value) {
    // Out-of-range (and not-a-number) inputs saturate instead of overflowing the conversion.
    if (!(value > -2147483648.0f)) return std::isnan(value) ? 0 : std::numeric_limits<int>::min();
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    // A double holds a float exactly, so halves are recognised as such: -2.5 gives lower -3 and
    // frac 0.5, and as -3 is odd the result is -2.
    double v = value;
    double lower = std::floor(v);
    double frac = v - lower;
    double r;
    if (frac > 0.5)
        r = lower + 1.0;
    else if (frac < 0.5)
        r = lower;
    else
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    return (int)r;
}

bool Extensions::TryParseInt(std::string_view inText, int &outValue) {
    while (!inText.empty() && (inText.front() == ' ' || inText.front() == '\t')) inText.remove_prefix(1);
    while (!inText.empty() && (inText.back() == ' ' || inText.back() == '\t')) inText.remove_suffix(1);
    // from_chars reads a minus but no plus, so the plus is stripped here, and "+-5" is refused
    // rather than read as -5.
    if (!inText.empty() && inText.front() == '+') {
        inText.remove_prefix(1);
        if (!inText.empty() && inText.front() == '-') return false;
    }
    if (inText.empty()) return false;
    int parsed = 0;
    auto [end, ec] = std::from_chars(inText.data(), inText.data() + inText.size(), parsed);
    // "12a" stops short of the end and "3000000000" sets ec; both leave before outValue is
    // written.
    if (ec != std::errc() || end != inText.data() + inText.size()) return false;
    outValue = parsed;
    return true;
}
