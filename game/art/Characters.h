// The playable characters' models: colour schemes, the wheel, the bike and the rider, built from the
// engine's mesh builder. Each model is made of named parts, each in its own frame around its pivot, so
// the bike prefabs and the ragdoll can move them ("bike:<scheme>:<part>" in scene data; MeshFamilies.cpp).
//
// The three riders differ in more than colour: each has a style (a motocross racer, a road racer, an
// enduro rider in armour) that shapes his helmet, his kit and the bodywork of his bike. The joints and
// the bike's layout are the same for all three, so one ragdoll, one set of colliders and one animation
// serve every rider (the ride and both menus share these models).
//
// Frames: the models face local +z with their origin on the ground midway between the wheels.
// Deterministic: the same scheme and layout always give the same meshes.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

#include <span>
#include <string>
#include <string_view>

namespace art {

/// What shapes a rider and his bike beyond colour.
enum class RiderStyle : uint8_t {
    Motocross, ///< peaked dirt helmet and goggles, jersey; tall fenders, number plate
    Racer,     ///< round road helmet with a dark visor, one-piece leathers with a back hump; front
               ///< fairing and windscreen, tail cowl, upswept silencer
    Enduro,    ///< crested helmet, chest armour, shoulder pads and a backpack; headlight mask, hand
               ///< guards, bash plate, big tank and a top case
};

/// Colours and style of one playable character: bike and rider.
struct CharacterScheme {
    std::string name;
    RiderStyle style = RiderStyle::Motocross;
    eng::Color bodyPrimary;   ///< tank, fenders, number plates
    eng::Color bodySecondary; ///< stripes and trim
    eng::Color frame;
    eng::Color seat;
    eng::Color suitPrimary;
    eng::Color suitSecondary;
    eng::Color helmet;
    eng::Color helmetStripe;
    eng::Color visor;
    eng::Color gloves;
    eng::Color boots;

    static constexpr int kPresetCount = 3;
    /// Preset 0..2 (other values wrap).
    static CharacterScheme Preset(int inIndex);
};

/// Where things are on the bike, in its own space (faces +z, origin on the
/// ground midway between the wheels). The rider is posed to these points.
struct BikeLayout {
    float wheelRadius = 0.34f;
    float wheelWidth = 0.13f;
    eng::Vec3 rearAxle{0, 0.34f, -0.68f};
    eng::Vec3 frontAxle{0, 0.34f, 0.70f};
    eng::Vec3 swingArmPivot{0, 0.50f, -0.12f};
    eng::Vec3 steeringHead{0, 1.02f, 0.40f}; ///< top of the fork (handlebar clamp)
    eng::Vec3 seat{0, 0.92f, -0.28f};
    eng::Vec3 pegRight{0.17f, 0.44f, -0.06f};
    eng::Vec3 gripRight{0.33f, 1.16f, 0.33f};
};

/// Tyre with tread blocks, rim, spokes and hub; spins about local x, centred on the axle.
eng::MeshData BuildWheel(float inRadius, float inWidth, const eng::Color &inRim, int inSpokes = 8);

/// Parts: frame (engine, rear fender, side plates), tank, seat, exhaust,
/// swingArm, wheelRear (child of swingArm), fork (front fender, number
/// plate), handlebar and wheelFront (children of fork).
eng::Model BuildBike(const CharacterScheme &inScheme, const BikeLayout &inLayout = {});

/// Parts, ragdoll-ready: torso (pivot at the hips), head (helmet), upperArmL/R,
/// foreArmL/R, thighL/R, shinL/R. Posed riding the bike of inLayout, in the
/// bike's space (the rider's right is +x).
eng::Model BuildRider(const CharacterScheme &inScheme, const BikeLayout &inLayout = {});

/// The names of the parts of the bike (inModel "bike") or of the rider (any other), known without
/// building the model (every scheme has the same parts): mesh names are checked against them.
std::span<const std::string_view> PartNames(std::string_view inModel);
bool HasPart(std::string_view inModel, std::string_view inPart);

/// The pivot of a character part in its model's space ("bike:1:fork" -> fork pivot); false otherwise.
bool PartPivot(std::string_view inName, eng::Vec3 &outPivot);

} // namespace art
