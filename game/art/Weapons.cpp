// The weapons (Weapons.h).
#include "game/art/Weapons.h"

#include "engine/render/MeshBuilder.h"

namespace art {

using namespace eng;

namespace {

// The palette the six models share. A colour that only one weapon uses, such as the pistol's
// stripe, is written inline there instead.
const Color kGunmetal = Color::Hex(0x3b4048);
const Color kDark = Color::Hex(0x23262b);
const Color kSteel = Color::Hex(0x9aa1aa);
const Color kWood = Color::Hex(0x8b5a33);
const Color kOlive = Color::Hex(0x5d6b3a);

// A tube along z from inZ0 to inZ1 at height inY.
void Barrel(MeshBuilder &mb, float inY, float inZ0, float inZ1, float inRadius, const Color &inColor, int inSides = 8) {
    mb.Tube({0, inY, inZ0}, {0, inY, inZ1}, inRadius, inSides, inColor);
}

// A box tilted about x (grips and magazines lean back).
void Tilted(MeshBuilder &mb, const Vec3 &inCenter, float inDegrees, const Vec3 &inSize, float inBevel, const Color &inColor) {
    // The box is built around the local origin, so it turns about its own centre and inCenter
    // stays fixed. A positive angle swings the lower end back toward -z; a negative one swings it
    // forward.
    mb.SetTransform(Mat4::TRS(inCenter, Quat::AngleAxis(inDegrees, {1, 0, 0}), Vec3::One()));
    mb.BevelBox({}, inSize, inBevel, inColor);
    // The weapon functions mix this helper with direct calls on the same builder, so a transform
    // left set would tilt and shift every part added after this one.
    mb.ResetTransform();
}

void Pistol(MeshBuilder &mb) {
    Tilted(mb, {0, -0.04f, -0.01f}, 14.0f, {0.032f, 0.11f, 0.045f}, 0.008f, kDark);
    mb.BevelBox({0, 0.035f, 0.04f}, {0.036f, 0.045f, 0.19f}, 0.008f, kGunmetal);
    // 2 mm wider than the slide below it (0.038 against 0.036), so the stripe stands 1 mm proud on
    // each side instead of sharing the slide's faces.
    mb.BevelBox({0, 0.036f, 0.04f}, {0.038f, 0.012f, 0.1f}, 0.003f, Color::Hex(0xe0a21b));
    // The slide ends at z 0.04 + 0.095 = 0.135, so a start at 0.13 buries the barrel's rear end
    // and leaves 15 mm showing.
    Barrel(mb, 0.03f, 0.13f, 0.15f, 0.009f, kDark, 6);
    mb.BevelBox({0, 0.002f, 0.035f}, {0.012f, 0.012f, 0.05f}, 0.003f, kDark);  // trigger guard
}

void Smg(MeshBuilder &mb) {
    Tilted(mb, {0, -0.05f, 0}, 10.0f, {0.034f, 0.11f, 0.045f}, 0.008f, kDark);
    mb.BevelBox({0, 0.03f, 0.08f}, {0.05f, 0.07f, 0.28f}, 0.012f, kGunmetal);
    Tilted(mb, {0, -0.08f, 0.1f}, 6.0f, {0.03f, 0.16f, 0.04f}, 0.006f, kDark);  // long magazine
    Barrel(mb, 0.035f, 0.22f, 0.32f, 0.014f, kDark);
    mb.BevelBox({0, 0.03f, -0.12f}, {0.03f, 0.04f, 0.14f}, 0.01f, kDark);  // stub stock
    mb.BevelBox({0, 0.072f, 0.08f}, {0.052f, 0.012f, 0.2f}, 0.004f, Color::Hex(0x3fb6e8));
}

void Shotgun(MeshBuilder &mb) {
    Tilted(mb, {0, -0.05f, 0}, 16.0f, {0.036f, 0.1f, 0.05f}, 0.01f, kWood);
    mb.BevelBox({0, 0.02f, 0.1f}, {0.05f, 0.07f, 0.24f}, 0.012f, kGunmetal);
    Barrel(mb, 0.04f, 0.2f, 0.78f, 0.018f, kDark);
    Barrel(mb, 0.0f, 0.22f, 0.62f, 0.014f, kDark);                 // magazine tube
    // Centred on the magazine tube's height and half again as thick around it: 0.025 from centre
    // to face against the tube's radius of 0.014.
    mb.BevelBox({0, 0.0f, 0.42f}, {0.05f, 0.05f, 0.16f}, 0.015f, kWood);  // pump
    // Wooden stock sloping down behind the grip.
    Tilted(mb, {0, -0.02f, -0.2f}, -8.0f, {0.045f, 0.09f, 0.32f}, 0.015f, kWood);
}

void Rifle(MeshBuilder &mb) {
    Tilted(mb, {0, -0.05f, 0}, 14.0f, {0.034f, 0.1f, 0.045f}, 0.008f, kDark);
    mb.BevelBox({0, 0.03f, 0.12f}, {0.05f, 0.08f, 0.34f}, 0.012f, kOlive);
    // Curved magazine: two boxes leaning forward.
    Tilted(mb, {0, -0.06f, 0.12f}, -10.0f, {0.03f, 0.09f, 0.05f}, 0.006f, kDark);
    // The steeper tilt makes the bend. This box's top centre lands near y -0.103, just inside the
    // upper box's lower end near -0.104, so changing either angle or centre can open a gap.
    Tilted(mb, {0, -0.14f, 0.14f}, -24.0f, {0.03f, 0.08f, 0.05f}, 0.006f, kDark);
    // Spans z 0.28 to 0.44: it enters the receiver, which ends at 0.29, and the barrel starts
    // where it stops. Move the three together.
    mb.BevelBox({0, 0.035f, 0.36f}, {0.046f, 0.05f, 0.16f}, 0.012f, kOlive);  // handguard
    Barrel(mb, 0.04f, 0.44f, 0.62f, 0.011f, kDark);
    mb.BevelBox({0, 0.09f, 0.12f}, {0.02f, 0.035f, 0.08f}, 0.005f, kDark);  // sight
    Tilted(mb, {0, 0.0f, -0.2f}, -6.0f, {0.04f, 0.08f, 0.28f}, 0.012f, kDark);
}

void Sniper(MeshBuilder &mb) {
    Tilted(mb, {0, -0.05f, 0}, 14.0f, {0.034f, 0.1f, 0.045f}, 0.008f, kDark);
    mb.BevelBox({0, 0.025f, 0.12f}, {0.05f, 0.07f, 0.36f}, 0.012f, Color::Hex(0x6d5a45));
    Barrel(mb, 0.04f, 0.3f, 0.92f, 0.013f, kDark);
    // Wider than the barrel and running 4 cm past its end at 0.92, so it covers the tip.
    Barrel(mb, 0.04f, 0.86f, 0.96f, 0.02f, kGunmetal);  // muzzle brake
    // Scope with its lenses and mounts.
    Barrel(mb, 0.115f, 0.02f, 0.3f, 0.028f, kDark, 10);
    Barrel(mb, 0.115f, 0.29f, 0.31f, 0.022f, Color::Hex(0x4fc3f7), 10);
    // Each mount spans y 0.055 to 0.095, reaching into both the receiver's top at 0.06 and the
    // scope's underside at 0.087.
    for (float z : {0.08f, 0.24f}) mb.BevelBox({0, 0.075f, z}, {0.02f, 0.04f, 0.025f}, 0.004f, kDark);
    Tilted(mb, {0, -0.01f, -0.24f}, -6.0f, {0.045f, 0.1f, 0.36f}, 0.014f, Color::Hex(0x6d5a45));
    // Bipod folded under the barrel.
    for (float x : {-0.018f, 0.018f}) mb.Tube({x, 0.015f, 0.56f}, {x, 0.0f, 0.78f}, 0.006f, 4, kSteel);
}

void Launcher(MeshBuilder &mb) {
    Tilted(mb, {0, -0.06f, 0}, 10.0f, {0.036f, 0.11f, 0.05f}, 0.008f, kDark);
    Barrel(mb, 0.08f, -0.45f, 0.55f, 0.065f, kOlive, 12);
    Barrel(mb, 0.08f, 0.5f, 0.6f, 0.078f, kDark, 12);    // front flare
    Barrel(mb, 0.08f, -0.52f, -0.42f, 0.075f, kDark, 12);  // rear flare
    mb.Frustum({0, 0.08f, 0.62f}, 0.05f, 0.0f, 0.1f, 8, Color::Hex(0xd94a2b));  // warhead peeking out
    mb.BevelBox({0, 0.16f, 0.1f}, {0.03f, 0.05f, 0.12f}, 0.006f, kDark);          // sight
    mb.BevelBox({0, 0.0f, 0.28f}, {0.03f, 0.08f, 0.04f}, 0.006f, kDark);          // front grip
    // The bands are 3 mm larger in radius than the tube (0.068 against 0.065), so they stay
    // visible around it.
    for (float z : {-0.2f, 0.3f}) Barrel(mb, 0.08f, z, z + 0.03f, 0.068f, Color::Hex(0xe0a21b), 12);
}

} // namespace

std::string_view WeaponName(int inNumber) {
    // Entry 0 is a placeholder that lets the shop's number index the table directly. The order
    // must match the cases in BuildWeapon, and a new weapon needs an entry here, a case there and
    // a higher kWeaponCount.
    static constexpr std::string_view kNames[] = {"", "Pistol", "Stinger SMG", "Shotgun", "Assault Rifle", "Longshot", "Rocket Launcher"};
    return inNumber >= 1 && inNumber <= kWeaponCount ? kNames[inNumber] : std::string_view{};
}

MeshData BuildWeapon(int inNumber) {
    // This argument depends on the number alone (71 for the pistol, 76 for the launcher), so
    // repeated calls start from the same builder state.
    MeshBuilder mb(uint32_t(70 + inNumber));
    switch (inNumber) {
    case 1: Pistol(mb); break;
    case 2: Smg(mb); break;
    case 3: Shotgun(mb); break;
    case 4: Rifle(mb); break;
    case 5: Sniper(mb); break;
    case 6: Launcher(mb); break;
    default: break;
    }
    return mb.Take();
}

} // namespace art
