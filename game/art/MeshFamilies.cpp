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

std::shared_ptr<const MeshData> Done(MeshData &&inMesh) { return std::make_shared<const MeshData>(std::move(inMesh)); }

std::shared_ptr<const MeshData> Cone(MeshNameArgs &a) { return Done(BuildTrafficCone(a.FloatAt(1, 0.7f))); }
std::shared_ptr<const MeshData> Barrel(MeshNameArgs &a) { return Done(BuildBarrel(a.ColorAt(1, Color::Hex(0x2d6bc4)), a.FloatAt(2, 0.9f))); }
std::shared_ptr<const MeshData> Crate(MeshNameArgs &a) { return Done(BuildCrate(a.FloatAt(1, 1.0f), a.UIntAt(2, 3))); }
std::shared_ptr<const MeshData> Pine(MeshNameArgs &a) { return Done(BuildPineTree(a.FloatAt(1, 6.0f), a.UIntAt(2, 11))); }
std::shared_ptr<const MeshData> RoundTree(MeshNameArgs &a) { return Done(BuildRoundTree(a.FloatAt(1, 5.0f), a.UIntAt(2, 12))); }
std::shared_ptr<const MeshData> Rock(MeshNameArgs &a) { return Done(BuildRock(a.FloatAt(1, 1.2f), a.UIntAt(2, 13))); }
std::shared_ptr<const MeshData> Fence(MeshNameArgs &a) { return Done(BuildFence(a.FloatAt(1, 8.0f))); }
std::shared_ptr<const MeshData> Flag(MeshNameArgs &a) { return Done(BuildCheckpointFlag(a.ColorAt(1, Color::Hex(0xf2c12e)))); }
std::shared_ptr<const MeshData> Arch(MeshNameArgs &a) { return Done(BuildCheckpointArch(a.FloatAt(1, 4.5f))); }
std::shared_ptr<const MeshData> Finish(MeshNameArgs &a) { return Done(BuildFinishGate(a.FloatAt(1, 5.0f), a.FloatAt(2, 4.2f))); }
std::shared_ptr<const MeshData> Wheel(MeshNameArgs &a) {
    return Done(BuildWheel(a.FloatAt(1, 0.34f), a.FloatAt(2, 0.13f), a.ColorAt(3, Color::Hex(0x8a9099))));
}
std::shared_ptr<const MeshData> Plank(MeshNameArgs &a) {
    return Done(BuildPlank(a.FloatAt(1, 4.0f), a.FloatAt(2, 0.2f), a.FloatAt(3, 3.0f), a.UIntAt(4, 41), a.UIntAt(5, 0) != 0));
}
std::shared_ptr<const MeshData> SeesawStand(MeshNameArgs &a) { return Done(BuildSeesawStand(a.FloatAt(1, 1.4f), a.FloatAt(2, 3.4f))); }
std::shared_ptr<const MeshData> LowBeam(MeshNameArgs &a) {
    return Done(BuildLowBeam(a.FloatAt(1, 2.3f), a.FloatAt(2, 0.6f), a.FloatAt(3, 6.0f), a.ColorAt(4, Color::Hex(0x8a6238))));
}
std::shared_ptr<const MeshData> Post(MeshNameArgs &a) { return Done(BuildPost(a.FloatAt(1, 3.0f), a.FloatAt(2, 0.16f), a.UIntAt(3, 43))); }
std::shared_ptr<const MeshData> Water(MeshNameArgs &a) {
    return Done(BuildWater(a.FloatAt(1, 200.0f), a.FloatAt(2, 200.0f), a.ColorAt(3, Color::Hex(0x2f7fb8)), a.UIntAt(4, 44)));
}
std::shared_ptr<const MeshData> Ramp(MeshNameArgs &a) {
    RampDesc d;
    d.length = a.FloatAt(1, 3.0f);
    d.height = a.FloatAt(2, 1.2f);
    d.width = a.FloatAt(3, 3.2f);
    return Done(BuildRamp(d));
}

std::shared_ptr<const MeshData> Character(MeshNameArgs &a) {
    if (a.Count() < 2) {
        a.error = "needs a colour scheme number";
        return nullptr;
    }
    const int scheme = (int)a.FloatAt(1, 1);
    if (!a.error.empty()) return nullptr;
    if (scheme < 1 || scheme > CharacterScheme::kPresetCount) {
        a.error = "colour scheme must be 1 to 3";
        return nullptr;
    }
    const CharacterScheme s = CharacterScheme::Preset(scheme - 1);
    const eng::Model model = a.PartAt(0) == "bike" ? BuildBike(s) : BuildRider(s);
    const std::string_view part = a.PartAt(2);
    if (part.empty() || part == "all") return Done(model.Merged());
    if (const eng::ModelPart *p = model.Find(part)) return std::make_shared<const MeshData>(p->mesh);
    a.error = "no part \"" + std::string(part) + "\"";
    return nullptr;
}

std::shared_ptr<const MeshData> Weapon(MeshNameArgs &a) {
    if (a.Count() < 2) {
        a.error = "needs a weapon number";
        return nullptr;
    }
    const int number = (int)a.FloatAt(1, 1);
    if (!a.error.empty()) return nullptr;
    if (number < 1 || number > kWeaponCount) {
        a.error = "weapon number must be 1 to " + std::to_string(kWeaponCount);
        return nullptr;
    }
    return Done(BuildWeapon(number));
}

} // namespace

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
    RegisterFamily("bike", &Character);
    RegisterFamily("rider", &Character);
    RegisterFamily("weapon", &Weapon);
}

} // namespace art
