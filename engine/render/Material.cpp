/*
 * Keeps a material's looks and named parameters, and gives material objects the ids that tell them
 * apart. Constructors draw a fresh id from one atomic counter, except the move constructor, which
 * takes over its source's; both assignments leave ids alone. Setters and getters go through Find,
 * a linear search by name, and setters append only when it finds nothing, so a name is held at
 * most once.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<uint32_t> sNextMaterialId{1};
// Relaxed order is enough: the increment is atomic, so threads get different values, and no other
// data is published through the counter.
uint32_t NextId() { return sNextMaterialId.fetch_add(1, std::memory_order_relaxed); }
} // namespace

Material::Material() : mId(NextId()) {}
Material::Material(const Color &inColor) : color(inColor), mId(NextId()) {}

Material::Material(const Material &inOther)
    : shader(inOther.shader), color(inOther.color), texture(inOther.texture), blend(inOther.blend),
      cull(inOther.cull), mParams(inOther.mParams), mId(NextId()) {}

Material &Material::operator=(const Material &inOther) {
    if (this == &inOther) return *this;
    shader = inOther.shader;
    color = inOther.color;
    texture = inOther.texture;
    blend = inOther.blend;
    cull = inOther.cull;
    mParams = inOther.mParams;
    // Keeps its own id: it is still the same material object, now looking different.
    return *this;
}

// Only the parameters are moved out; inOther keeps its shader, colour, texture and modes.
Material::Material(Material &&inOther) noexcept
    : shader(inOther.shader), color(inOther.color), texture(inOther.texture), blend(inOther.blend),
      cull(inOther.cull), mParams(std::move(inOther.mParams)), mId(inOther.mId) {
    // Two live materials never share an id.
    inOther.mId = NextId();
}

Material &Material::operator=(Material &&inOther) noexcept {
    if (this == &inOther) return *this;
    shader = inOther.shader;
    color = inOther.color;
    texture = inOther.texture;
    blend = inOther.blend;
    cull = inOther.cull;
    mParams = std::move(inOther.mParams);
    return *this;
}

// The pointer goes into mParams, so a later push_back may invalidate it.
Material::Param *Material::Find(std::string_view inName) {
    for (Param &p : mParams)
        if (p.name == inName) return &p;
    return nullptr;
}

const Material::Param *Material::Find(std::string_view inName) const {
    for (const Param &p : mParams)
        if (p.name == inName) return &p;
    return nullptr;
}

void Material::SetFloat(std::string_view inName, float inValue) {
    if (Param *p = Find(inName)) {
        p->value = {inValue, 0, 0, 0};
        // Resets the count if the name held a vector: (1, 2, 3, 4) set to 5 becomes (5, 0, 0, 0)
        // with one component.
        p->components = 1;
        return;
    }
    mParams.push_back({std::string(inName), {inValue, 0, 0, 0}, 1});
}

void Material::SetVector(std::string_view inName, const Vec4 &inValue) {
    if (Param *p = Find(inName)) {
        p->value = inValue;
        p->components = 4;
        return;
    }
    mParams.push_back({std::string(inName), inValue, 4});
}

float Material::GetFloat(std::string_view inName, float inFallback) const {
    const Param *p = Find(inName);
    return p ? p->value.x : inFallback;
}

Vec4 Material::GetVector(std::string_view inName, const Vec4 &inFallback) const {
    const Param *p = Find(inName);
    // The component count is not checked: a float set to 2 reads back as (2, 0, 0, 0), not as
    // inFallback.
    return p ? p->value : inFallback;
}

} // namespace eng
