// What a mesh is drawn with: a shader, a base colour, a texture, blending and
// a few named parameters.
//
// Materials are plain objects owned by their user. Draw keeps a pointer to the
// material until EndFrame, so a material passed to Draw must stay alive and
// unchanged until the frame ends. Each material object has a process-unique
// id, which the renderer sorts opaque draws by: a copy is a new material with
// a new id; assigning to a material changes its looks but keeps its id; a
// moved-to material takes the id and the moved-from one gets a fresh one.
//
// Named parameters become uniforms of the same name in the material's shader
// ("_Glow", "_Tint"...); a name the shader does not declare is ignored.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderHandles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class BlendMode : uint8_t {
    Opaque,   ///< depth-written, sorted by material
    Alpha,    ///< drawn after opaque, back to front, no depth writes
    Additive, ///< as Alpha, adding light
};

enum class CullMode : uint8_t { Back, None };

class Material {
public:
    struct Param {
        std::string name;
        Vec4 value;
        uint8_t components = 4; ///< 1 for floats, 4 for vectors and colours
    };

    Material();
    explicit Material(const Color &inColor);
    Material(const Material &inOther);
    Material &operator=(const Material &inOther);
    Material(Material &&inOther) noexcept;
    Material &operator=(Material &&inOther) noexcept;

    /// Null means the built-in lit shader.
    ShaderHandle shader;
    /// Multiplies vertex colours (and the texture).
    Color color = Color::White();
    /// Null means white.
    TextureHandle texture;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;

    void SetFloat(std::string_view inName, float inValue);
    void SetVector(std::string_view inName, const Vec4 &inValue);
    void SetColor(std::string_view inName, const Color &inValue) {
        SetVector(inName, {inValue.r, inValue.g, inValue.b, inValue.a});
    }
    /// Value of a named parameter, or inFallback when it was never set.
    float GetFloat(std::string_view inName, float inFallback = 0.0f) const;
    Vec4 GetVector(std::string_view inName, const Vec4 &inFallback = {}) const;
    const std::vector<Param> &Params() const { return mParams; }

    uint32_t Id() const { return mId; }
    bool IsTransparent() const { return blend != BlendMode::Opaque; }

private:
    Param *Find(std::string_view inName);
    const Param *Find(std::string_view inName) const;
    std::vector<Param> mParams;
    uint32_t mId;
};

} // namespace eng
