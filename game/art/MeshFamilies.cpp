// The names scene data gives the game's models, registered as families of the engine's mesh library:
//
//   "cone[:height]", "barrel[:#rrggbb[:height]]", "crate[:size[:seed]]", "pine[:height[:seed]]",
//   "roundtree[:height[:seed]]", "rock[:size[:seed]]", "fence[:length]", "flag[:#rrggbb]",
//   "arch[:width]", "finish[:width[:height]]", "ramp:length:height[:width]",
//   "wheel:radius:width[:#rrggbb]", "plank:length:thickness:width[:seed[:ropes]]",
//   "seesawstand:height[:width]", "lowbeam:clearance[:height[:width[:#rrggbb]]]", "post:height[:radius[:seed]]", "water:sizeX:sizeZ[:#rrggbb[:seed]]", and the character models "bike:<scheme>:<part>" and
//   "rider:<scheme>:<part>" (scheme 1..3; parts as Characters.h names them, "all" or none for the
//   whole model), each part in its own frame around its pivot, and the weapons "weapon:<number>"
//   (1..6, Weapons.h).
#include "game/art/RegisterArt.h"

#include "game/art/Characters.h"
#include "game/art/Props.h"
#include "game/art/Weapons.h"

#include "engine/render/MeshLibrary.h"

#include <memory>
#include <string>

namespace art {

namespace {

using eng::Color;
using eng::MeshData;
using eng::MeshLibrary::MeshNameArgs;

// Each family reads its arguments first and hands the building to Make, so a name is checked
// without building the model (MeshLibrary::Check) until something draws it.

std::shared_ptr<const MeshData> Cone(MeshNameArgs &a) {
    // Part 0 is the family name, so arguments start at 1. The second value is the fallback when
    // the name stops short: "cone" builds 0.7 high, "cone:1.4" twice that. The fallbacks are
    // passed on explicitly, so changing a default in Props.h alone does not change a named model.
    const float height = a.FloatAt(1, 0.7f);
    // The lambda holds references to this function's locals, so it is usable only until the
    // function returns and must not be kept for a later build.
    return a.Make([&] { return BuildTrafficCone(height); });
}
std::shared_ptr<const MeshData> Barrel(MeshNameArgs &a) {
    const Color color = a.ColorAt(1, Color::Hex(0x2d6bc4));
    // Arguments go by position: a height can be given only after a colour, as in
    // "barrel:#2d6bc4:1.2".
    const float height = a.FloatAt(2, 0.9f);
    return a.Make([&] { return BuildBarrel(color, height); });
}
std::shared_ptr<const MeshData> Crate(MeshNameArgs &a) {
    const float size = a.FloatAt(1, 1.0f);
    const uint32_t seed = a.UIntAt(2, 3);
    return a.Make([&] { return BuildCrate(size, seed); });
}
std::shared_ptr<const MeshData> Pine(MeshNameArgs &a) {
    const float height = a.FloatAt(1, 6.0f);
    const uint32_t seed = a.UIntAt(2, 11);
    return a.Make([&] { return BuildPineTree(height, seed); });
}
std::shared_ptr<const MeshData> RoundTree(MeshNameArgs &a) {
    const float height = a.FloatAt(1, 5.0f);
    const uint32_t seed = a.UIntAt(2, 12);
    return a.Make([&] { return BuildRoundTree(height, seed); });
}
std::shared_ptr<const MeshData> Rock(MeshNameArgs &a) {
    const float size = a.FloatAt(1, 1.2f);
    const uint32_t seed = a.UIntAt(2, 13);
    return a.Make([&] { return BuildRock(size, seed); });
}
std::shared_ptr<const MeshData> Fence(MeshNameArgs &a) {
    const float length = a.FloatAt(1, 8.0f);
    // Colour and seed are not part of the name, so they stay at BuildFence's own defaults and two
    // fences of equal length come out identical.
    return a.Make([&] { return BuildFence(length); });
}
std::shared_ptr<const MeshData> Flag(MeshNameArgs &a) {
    const Color color = a.ColorAt(1, Color::Hex(0xf2c12e));
    return a.Make([&] { return BuildCheckpointFlag(color); });
}
std::shared_ptr<const MeshData> Arch(MeshNameArgs &a) {
    const float width = a.FloatAt(1, 4.5f);
    return a.Make([&] { return BuildCheckpointArch(width); });
}
std::shared_ptr<const MeshData> Finish(MeshNameArgs &a) {
    const float width = a.FloatAt(1, 5.0f), height = a.FloatAt(2, 4.2f);
    return a.Make([&] { return BuildFinishGate(width, height); });
}
std::shared_ptr<const MeshData> Wheel(MeshNameArgs &a) {
    const float radius = a.FloatAt(1, 0.34f), width = a.FloatAt(2, 0.13f);
    const Color rim = a.ColorAt(3, Color::Hex(0x8a9099));
    return a.Make([&] { return BuildWheel(radius, width, rim); });
}
std::shared_ptr<const MeshData> Plank(MeshNameArgs &a) {
    const float length = a.FloatAt(1, 4.0f), thickness = a.FloatAt(2, 0.2f), width = a.FloatAt(3, 3.0f);
    const uint32_t seed = a.UIntAt(4, 41);
    // Any non-zero number turns the ropes on, and the seed has to be spelled out before it:
    // "plank:4:0.2:3:41:1".
    const bool ropes = a.UIntAt(5, 0) != 0;
    return a.Make([&] { return BuildPlank(length, thickness, width, seed, ropes); });
}
std::shared_ptr<const MeshData> SeesawStand(MeshNameArgs &a) {
    const float height = a.FloatAt(1, 1.4f), width = a.FloatAt(2, 3.4f);
    return a.Make([&] { return BuildSeesawStand(height, width); });
}
std::shared_ptr<const MeshData> LowBeam(MeshNameArgs &a) {
    const float clearance = a.FloatAt(1, 2.3f), height = a.FloatAt(2, 0.6f), width = a.FloatAt(3, 6.0f);
    const Color color = a.ColorAt(4, Color::Hex(0x8a6238));
    return a.Make([&] { return BuildLowBeam(clearance, height, width, color); });
}
std::shared_ptr<const MeshData> Post(MeshNameArgs &a) {
    const float height = a.FloatAt(1, 3.0f), radius = a.FloatAt(2, 0.16f);
    const uint32_t seed = a.UIntAt(3, 43);
    return a.Make([&] { return BuildPost(height, radius, seed); });
}
std::shared_ptr<const MeshData> Water(MeshNameArgs &a) {
    const float sizeX = a.FloatAt(1, 200.0f), sizeZ = a.FloatAt(2, 200.0f);
    const Color color = a.ColorAt(3, Color::Hex(0x2f7fb8));
    const uint32_t seed = a.UIntAt(4, 44);
    return a.Make([&] { return BuildWater(sizeX, sizeZ, color, seed); });
}
std::shared_ptr<const MeshData> Ramp(MeshNameArgs &a) {
    // The name sets just the three sizes; plank count and colours keep the defaults of RampDesc.
    RampDesc d;
    d.length = a.FloatAt(1, 3.0f);
    d.height = a.FloatAt(2, 1.2f);
    d.width = a.FloatAt(3, 3.2f);
    return a.Make([&] { return BuildRamp(d); });
}

// Serves both "bike" and "rider": part 0 of the name picks the builder. Bad names are refused by
// setting a.error and returning null before Make is reached, so a mere check of the name finds
// them too.
std::shared_ptr<const MeshData> Character(MeshNameArgs &a) {
    // The count includes the family name: "bike" counts 1 and is refused, "bike:2" counts 2.
    if (a.Count() < 2) {
        a.error = "needs a colour scheme number";
        return nullptr;
    }
    // The cast drops any fraction, so 2.9 selects scheme 2.
    const int scheme = (int)a.FloatAt(1, 1);
    // Tested before the range, so that an error from reading the number is not overwritten by the
    // range message.
    if (!a.error.empty()) return nullptr;
    if (scheme < 1 || scheme > CharacterScheme::kPresetCount) {
        // The 3 in this text is written by hand while the test follows kPresetCount; a change of
        // the count has to be carried over here.
        a.error = "colour scheme must be 1 to 3";
        return nullptr;
    }
    const std::string_view model = a.PartAt(0), part = a.PartAt(2);
    const bool whole = part.empty() || part == "all";
    if (!whole && !HasPart(model, part)) {
        a.error = "no part \"" + std::string(part) + "\"";
        return nullptr;
    }
    return a.Make([&] {
        // Names count schemes from 1 and Preset counts from 0: "bike:1" is Preset(0).
        const CharacterScheme s = CharacterScheme::Preset(scheme - 1);
        eng::Model built = model == "bike" ? BuildBike(s) : BuildRider(s);
        if (whole) return built.Merged();
        // The model is built whole for one part: the others are handed to the library with it, so
        // drawing a bike builds it once, not once per part.
        MeshData wanted;
        for (eng::ModelPart &p : built.parts) {
            // This must copy, and must come before the next statement, which moves the mesh out of
            // p.
            if (p.name == part) wanted = p.mesh;
            // The key repeats the scheme as the name spelled it, not the parsed number, so the
            // sibling parts are stored under the same spelling. The wanted part goes into the list
            // as well.
            a.alsoMade.emplace_back(std::string(model) + ":" + std::string(a.PartAt(1)) + ":" + p.name,
                                    std::make_shared<const MeshData>(std::move(p.mesh)));
        }
        return wanted;  // HasPart and the builders name the same parts (ModelsTest)
    });
}

std::shared_ptr<const MeshData> Weapon(MeshNameArgs &a) {
    if (a.Count() < 2) {
        a.error = "needs a weapon number";
        return nullptr;
    }
    const int number = (int)a.FloatAt(1, 1);
    if (!a.error.empty()) return nullptr;
    // Unlike the character schemes, the number goes on to BuildWeapon unshifted, counting from 1.
    if (number < 1 || number > kWeaponCount) {
        a.error = "weapon number must be 1 to " + std::to_string(kWeaponCount);
        return nullptr;
    }
    return a.Make([&] { return BuildWeapon(number); });
}

} // namespace

// The functions above are local to this file, so a new family can be named in scene data only once
// it has a line here.
void RegisterMeshFamilies() {
    using eng::MeshLibrary::RegisterFamily;
    RegisterFamily("cone", &Cone);
    RegisterFamily("barrel", &Barrel);
    RegisterFamily("crate", &Crate);
    RegisterFamily("pine", &Pine);
    RegisterFamily("roundtree", &RoundTree);
    RegisterFamily("rock", &Rock);
    RegisterFamily("fence", &Fence);
    RegisterFamily("flag", &Flag);
    RegisterFamily("arch", &Arch);
    RegisterFamily("finish", &Finish);
    RegisterFamily("ramp", &Ramp);
    RegisterFamily("wheel", &Wheel);
    RegisterFamily("plank", &Plank);
    RegisterFamily("seesawstand", &SeesawStand);
    RegisterFamily("post", &Post);
    RegisterFamily("lowbeam", &LowBeam);
    RegisterFamily("water", &Water);
    // Both names share one function, which reads the name again to tell them apart; a third
    // character would need its own case there, since anything but "bike" builds a rider.
    RegisterFamily("bike", &Character);
    RegisterFamily("rider", &Character);
    RegisterFamily("weapon", &Weapon);
}

} // namespace art
