// Handles to GPU resources owned by a RenderDevice.
//
// A handle is a 32-bit id: zero is null, and an id whose resource has been
// destroyed goes stale rather than dangling (RenderDevice::IsAlive tells, and
// every operation on a stale handle does nothing). Ids carry a generation so a
// recycled slot never answers to an old handle.
#pragma once

#include <cstdint>

namespace eng {

struct MeshHandle {
    uint32_t id = 0;
    bool IsValid() const { return id != 0; }
    bool operator==(const MeshHandle &) const = default;
};

struct TextureHandle {
    uint32_t id = 0;
    bool IsValid() const { return id != 0; }
    bool operator==(const TextureHandle &) const = default;
};

struct ShaderHandle {
    uint32_t id = 0;
    bool IsValid() const { return id != 0; }
    bool operator==(const ShaderHandle &) const = default;
};

} // namespace eng
