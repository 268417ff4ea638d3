// MeshLibrary: procedural meshes by name, built once and shared.
//
// A name is a family and its arguments separated by colons: "box:1:2:0.5:#ff8000". The engine knows
// three families of primitives, "box:sx:sy:sz[:#rrggbb]", "cylinder:radius:height[:#rrggbb]" and
// "sphere:radius[:#rrggbb]"; whoever owns other models registers their families at start-up
// (RegisterFamily), before any scene that names them loads. An unknown family or malformed arguments is
// an error, so the data naming it fails to load.
//
// Data names meshes long before anything draws them, and a run that never draws (a headless ride, the
// level checker) should not build them at all: Check answers whether a name means a mesh without
// building it, and the mesh is built by the first Get (the first draw). A family reads and checks its
// arguments as always and hands the building to MeshNameArgs::Make, which skips it when the name is
// only being checked; a family that builds without Make is still right, only not spared the work.
//
// A built mesh is kept until the renderer, having uploaded it, releases it (Release): a drawn mesh
// lives on the GPU only, and is built again if the renderer ever needs it again.
//
// Lifecycle: register at start-up on the main thread; Get may then be called from any thread (the
// cache is locked). Registering a family again with another builder replaces it and drops its cached
// meshes; with the same builder it changes nothing.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::MeshLibrary {

/// The arguments of one mesh name, for a family's builder: `parts[0]` is the family, the rest its
/// arguments. The readers give the default for a missing argument and note a malformed one in `error`.
struct MeshNameArgs {
    std::vector<std::string_view> parts;
    std::string error;
    /// Set while the name is only checked (Check): Make then builds nothing.
    bool checkOnly = false;
    /// Other names' meshes the family made on the way (a model's other parts), kept by the library
    /// so that asking for them builds nothing again.
    std::vector<std::pair<std::string, std::shared_ptr<const MeshData>>> alsoMade;

    size_t Count() const { return parts.size(); }
    std::string_view PartAt(size_t inIndex) const { return inIndex < parts.size() ? parts[inIndex] : std::string_view{}; }
    /// A finite number ("inf" and "nan" are malformed).
    float FloatAt(size_t inIndex, float inDefault);
    /// A whole number from 0 to 4294967295 (a seed, a count).
    uint32_t UIntAt(size_t inIndex, uint32_t inDefault);
    /// "#rrggbb".
    Color ColorAt(size_t inIndex, Color inDefault);

    /// What a family returns once it has read its arguments: null when one was malformed (`error`
    /// says which); else the mesh inBuild() makes, or, while the name is only checked, a shared
    /// stand-in without building anything.
    template <class Build> std::shared_ptr<const MeshData> Make(Build &&inBuild) {
        if (!error.empty()) return nullptr;
        if (checkOnly) return CheckedStandIn();
        return std::make_shared<const MeshData>(inBuild());
    }
    static const std::shared_ptr<const MeshData> &CheckedStandIn();
};

/// Builds the mesh of one name of its family, or returns null and says why in `ioArgs.error`. Called
/// once per distinct name; the result is shared.
using MeshFamily = std::shared_ptr<const MeshData> (*)(MeshNameArgs &ioArgs);

/// Makes `inFamily` ("post" for "post:2:#ffffff") answer the names that start with it.
void RegisterFamily(std::string_view inFamily, MeshFamily inBuild);
/// Whether a family of that name is known.
bool HasFamily(std::string_view inFamily);

/// The mesh for a name, or null (and `outError`) when the name means nothing.
std::shared_ptr<const MeshData> Get(std::string_view inName, std::string *outError = nullptr);
/// Whether Get would give a mesh for the name (and if not, the same `outError`), without building it
/// when it is not built yet. Each name's answer is kept.
bool Check(std::string_view inName, std::string *outError = nullptr);
/// Drops the library's copy of a built mesh: the renderer calls it once the mesh is on the GPU, which
/// is all a drawn mesh needs (nothing else reads a library mesh). The name stays known (Check answers
/// without building) and the next Get builds the mesh again; callers still holding it keep theirs.
void Release(std::string_view inName);
/// Whether the library holds a built mesh for the name.
bool IsBuilt(std::string_view inName);

/// The colon-separated parts of a mesh name.
std::vector<std::string_view> SplitName(std::string_view inName);

} // namespace eng::MeshLibrary
