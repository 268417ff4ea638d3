// Generational handles for everything the physics world owns: bodies, colliders, joints and wheels.
//
// A handle is an index into the world's slot table plus the generation the slot had when the object
// was made. Destroying an object bumps the slot's generation, so an old handle no longer matches and
// every world call given it is a documented no-op (getters return defaults). Generation 0 is never
// issued: a default-constructed handle is the null handle. Handles are only meaningful for the world
// that issued them.
#pragma once

#include <cstdint>

namespace eng {

template <class Tag> struct PhysicsHandle {
    uint32_t index = 0;
    uint32_t generation = 0; ///< 0 = null

    constexpr bool IsNull() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const PhysicsHandle &) const = default;
    /// Total order (index, then generation); used to sort contact pairs deterministically.
    constexpr bool operator<(const PhysicsHandle &o) const {
        return index != o.index ? index < o.index : generation < o.generation;
    }
};

using BodyId = PhysicsHandle<struct BodyTag>;
using ColliderId = PhysicsHandle<struct ColliderTag>;
using JointId = PhysicsHandle<struct JointTag>;
using WheelId = PhysicsHandle<struct WheelTag>;

} // namespace eng
