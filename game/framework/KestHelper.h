// KestHelper: static helpers for picking at random and for waiting before a callback.
//
// Randomness comes from one generator for the whole game (seedable, so tests and replays repeat).
// The pickers keep a quirk the game's data was tuned with: the index is drawn from 0 up to, but not
// including, count - 1, so the last element is never chosen (a single element is always chosen).
// An empty collection yields a default value instead of reading past its end.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <utility>
#include <vector>

namespace eng {
class Transform;
}

class KestHelper {
public:
    static std::mt19937 &Generator();
    static void Seed(uint32_t inSeed) { Generator().seed(inSeed); }
    /// An integer in [inMin, inMaxExclusive); inMin when the range is empty.
    static int RandomRange(int inMin, int inMaxExclusive);
    /// A float in [inMin, inMax].
    static float RandomRange(float inMin, float inMax);

    /// A routine that waits `time` seconds of scaled game time, then calls `callback` once. Start it
    /// on a behaviour (StartRoutine); it dies with that behaviour's object.
    static eng::Routine waitThenCallback(float time, std::function<void()> callback);

    template <class T> static T GetOneFromArray(std::span<const T> array) {
        if (array.empty()) return T{};
        return array[(size_t)RandomRange(0, (int)array.size() - 1)];
    }
    template <class T> static T GetOneFromArray(const std::vector<T> &array) { return GetOneFromArray(std::span<const T>(array)); }
    template <class T> static T GetOneFromList(const std::vector<T> &list) { return GetOneFromArray(std::span<const T>(list)); }

    /// For each index i from 0 up, swaps element i with one drawn from [i, count).
    template <class T> static void randomizeList(std::vector<T> &list) {
        for (int i = 0; i < (int)list.size(); ++i) {
            int j = RandomRange(i, (int)list.size());
            if (j != i) std::swap(list[(size_t)i], list[(size_t)j]);
        }
    }

    /// A point drawn uniformly per axis in a box collider's volume: centre = object position + local
    /// scale x box centre, half size = local scale x box size / 2 (the object's rotation is ignored).
    static eng::Vec3 GetRandomPointInBoxCollider(const eng::Transform &inObject, const eng::Vec3 &inBoxCenter,
                                                 const eng::Vec3 &inBoxSize);
};
