// Geometry of the primitive collider shapes, independent of the physics backend: volume, inertia
// and closest point. Used for mass properties (inertia from the shapes, automatic centre of mass)
// and for explosions (force applied at the body's point closest to the blast).
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ColliderDesc.h"

namespace eng::physics_detail {

/// A primitive in its own frame (centred at the origin).
struct ShapeGeometry {
    ColliderShape shape = ColliderShape::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f}; ///< Box
    float radius = 0.5f;                ///< Sphere, Capsule
    float halfCylinder = 0.0f;          ///< Capsule: half the length of the straight part
    int axis = 1;                       ///< Capsule
};

/// Symmetric 3x3 matrix, rows.
struct Mat3 {
    Vec3 row[3];
    static Mat3 Diagonal(const Vec3 &inD) { return {{{inD.x, 0, 0}, {0, inD.y, 0}, {0, 0, inD.z}}}; }
    Mat3 operator+(const Mat3 &o) const { return {{row[0] + o.row[0], row[1] + o.row[1], row[2] + o.row[2]}}; }
};

/// Builds the geometry from a description, with sizes made positive and at least a millimetre.
ShapeGeometry MakeGeometry(const ColliderDesc &inDesc);
float Volume(const ShapeGeometry &inShape);
/// Principal moments about the shape centre in the shape's frame, for the given mass.
Vec3 PrincipalInertia(const ShapeGeometry &inShape, float inMass);
/// Inertia tensor of a shape of mass m, rotated by `inRotation` and shifted so it is about a point
/// `inOffset` away from the shape centre (parallel axis theorem).
Mat3 ShiftedInertia(const ShapeGeometry &inShape, float inMass, const Quat &inRotation, const Vec3 &inOffset);
/// Closest point of the solid shape to `inPoint`, both in the shape's frame; the point itself when
/// it is inside.
Vec3 ClosestPoint(const ShapeGeometry &inShape, const Vec3 &inPoint);

} // namespace eng::physics_detail
