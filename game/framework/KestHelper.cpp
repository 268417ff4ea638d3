/*
 * Random draws from one shared generator, a delayed callback, and a random point in a box built on
 * the float draw.
 */
#include "game/framework/KestHelper.h"

#include "engine/core/Transform.h"

std::mt19937 &KestHelper::Generator() {
    static std::mt19937 sGenerator(std::random_device{}());
    return sGenerator;
}

int KestHelper::RandomRange(int inMin, int inMaxExclusive) {
    // Keeps the distribution's bounds in order: 3 to 3 would otherwise ask for [3, 2].
    if (inMaxExclusive <= inMin) return inMin;
    return std::uniform_int_distribution<int>(inMin, inMaxExclusive - 1)(Generator());
}

float KestHelper::RandomRange(float inMin, float inMax) {
    if (inMax <= inMin) return inMin;
    // The distribution excludes its upper bound, so the bound moves one float up to let inMax
    // itself come out.
    return std::uniform_real_distribution<float>(inMin, std::nextafter(inMax, inMax + 1.0f))(Generator());
}

// Parameters are taken by value because the coroutine outlives the call that creates it;
// references could dangle during the wait.
eng::Routine KestHelper::waitThenCallback(float time, std::function<void()> callback) {
    co_await eng::WaitForSeconds(time);
    if (callback) callback();
}

eng::Vec3 KestHelper::GetRandomPointInBoxCollider(const eng::Transform &inObject, const eng::Vec3 &inBoxCenter,
                                                  const eng::Vec3 &inBoxSize) {
    const eng::Vec3 scale = inObject.localScale();
    const eng::Vec3 centre = inObject.position() + eng::Scale(scale, inBoxCenter);
    const eng::Vec3 half = eng::Scale(scale, inBoxSize) * 0.5f;
    eng::Vec3 p;
    for (int axis = 0; axis < 3; ++axis) {
        float lo = centre[axis] - half[axis], hi = centre[axis] + half[axis];
        // A negative scale swaps the ends: scale -2 with size 1 gives half -1, so lo exceeds hi,
        // and unsorted the draw would always return lo.
        p[axis] = RandomRange(std::min(lo, hi), std::max(lo, hi));
    }
    return p;
}
