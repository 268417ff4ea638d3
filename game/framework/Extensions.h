// Extensions: small value helpers shared by the framework and the HUD.
#pragma once

#include <string_view>

namespace eng {
class Transform;
}

class Extensions {
public:
    /// Maps `value` from [from1, to1] onto [from2, to2]; extrapolates unless `isClamped`. Clamping
    /// tests "below from1" first and only otherwise "above to1", so with from1 above to1 every value
    /// below from1 maps to from2 and every other value to to2. from1 equal to to1 has no mapping
    /// (the result is not a number).
    static float Remap(float value, float from1, float to1, float from2, float to2, bool isClamped = false);

    /// Depth-first search of `target` and its descendants for an object named exactly `name`.
    static eng::Transform *Search(eng::Transform *target, std::string_view name);

    /// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2): how shown
    /// seconds and scores are rounded.
    static int RoundToInt(float value);

    /// A whole decimal number, optionally signed, with blanks around it allowed and nothing else
    /// (how scene data's number texts are read). False, and `outValue` unchanged, otherwise.
    static bool TryParseInt(std::string_view inText, int &outValue);
};
