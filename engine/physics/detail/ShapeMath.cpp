/*
 * Turns collider descriptions into clean local-space dimensions and derives volume, inertia and
 * closest points from them. MakeGeometry comes first, because the other functions divide by or
 * scale with its sizes and do not check them again. Triangle meshes pass through without
 * dimensions, so they have zero volume and zero inertia.
 */
#include "engine/physics/detail/ShapeMath.h"

#include <algorithm>
#include <cmath>

namespace eng::physics_detail {

namespace {
constexpr float kMinSize = 1e-3f;

// Mirrored (negative) sizes count by magnitude, and zero becomes 0.001, which keeps later
// divisions by volume or length finite.
float Positive(float inV) { return std::max(std::fabs(inV), kMinSize); }

Vec3 Column(const Quat &inQ, int inAxis) {
    Vec3 e;
    e[inAxis] = 1.0f;
    return inQ * e;
}
} // namespace

ShapeGeometry MakeGeometry(const ColliderDesc &inDesc) {
    ShapeGeometry g;
    g.shape = inDesc.shape;
    switch (inDesc.shape) {
    case ColliderShape::Box:
        g.halfExtents = {Positive(inDesc.size.x) * 0.5f, Positive(inDesc.size.y) * 0.5f, Positive(inDesc.size.z) * 0.5f};
        break;
    case ColliderShape::Sphere: g.radius = Positive(inDesc.radius); break;
    case ColliderShape::Capsule:
        g.radius = Positive(inDesc.radius);
        // Height includes both caps: height 2 with radius 0.5 leaves a half cylinder of 0.5. A
        // height below the diameter clamps to 0, giving a sphere.
        g.halfCylinder = std::max(0.0f, std::fabs(inDesc.height) * 0.5f - g.radius);
        g.axis = std::clamp(inDesc.direction, 0, 2);
        break;
    case ColliderShape::TriangleMesh: break;
    }
    return g;
}

float Volume(const ShapeGeometry &inShape) {
    switch (inShape.shape) {
    case ColliderShape::Box: return 8.0f * inShape.halfExtents.x * inShape.halfExtents.y * inShape.halfExtents.z;
    case ColliderShape::Sphere: return 4.0f / 3.0f * kPi * inShape.radius * inShape.radius * inShape.radius;
    case ColliderShape::Capsule: {
        float r = inShape.radius, h = 2.0f * inShape.halfCylinder;
        return kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
    }
    case ColliderShape::TriangleMesh: return 0.0f;
    }
    return 0.0f;
}

Vec3 PrincipalInertia(const ShapeGeometry &inShape, float inMass) {
    switch (inShape.shape) {
    case ColliderShape::Box: {
        Vec3 s = inShape.halfExtents * 2.0f;
        float k = inMass / 12.0f;
        return {k * (s.y * s.y + s.z * s.z), k * (s.x * s.x + s.z * s.z), k * (s.x * s.x + s.y * s.y)};
    }
    case ColliderShape::Sphere: {
        float i = 0.4f * inMass * inShape.radius * inShape.radius;
        return {i, i, i};
    }
    case ColliderShape::Capsule: {
        // Cylinder plus two hemispheres sharing the density.
        float r = inShape.radius, h = 2.0f * inShape.halfCylinder;
        float vCyl = kPi * r * r * h, vCaps = 4.0f / 3.0f * kPi * r * r * r;
        // Mass is split by volume, and mHemi is one cap's share, hence the factor 2 below. The
        // radius minimum keeps the divisor above zero even when h is 0.
        float mCyl = inMass * vCyl / (vCyl + vCaps), mHemi = 0.5f * inMass * vCaps / (vCyl + vCaps);
        float along = mCyl * r * r * 0.5f + 2.0f * mHemi * 0.4f * r * r;
        // A hemisphere's centroid lies 3r/8 beyond the cylinder's end, so moving its inertia to
        // the capsule centre adds h²/4 + 3hr/8 per unit mass. With h = 0 both results reduce to
        // the sphere's 0.4mr².
        float across = mCyl * (h * h / 12.0f + r * r * 0.25f) + 2.0f * mHemi * (0.4f * r * r + h * h * 0.25f + 0.375f * h * r);
        Vec3 i{across, across, across};
        i[inShape.axis] = along;
        return i;
    }
    case ColliderShape::TriangleMesh: return {};
    }
    return {};
}

// Rotates the principal moments into the parent axes, then applies the parallel axis theorem. The
// offset's sign does not matter, since it enters only as products. The rotation must be unit
// length, or the moments get scaled.
Mat3 ShiftedInertia(const ShapeGeometry &inShape, float inMass, const Quat &inRotation, const Vec3 &inOffset) {
    Vec3 p = PrincipalInertia(inShape, inMass);
    Vec3 c[3] = {Column(inRotation, 0), Column(inRotation, 1), Column(inRotation, 2)};
    // R * diag(p) * R^T + m * (|d|^2 E - d d^T)
    Mat3 out;
    float d2 = inOffset.LengthSq();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            float v = c[0][i] * c[0][j] * p.x + c[1][i] * c[1][j] * p.y + c[2][i] * c[2][j] * p.z;
            v += inMass * ((i == j ? d2 : 0.0f) - inOffset[i] * inOffset[j]);
            out.row[i][j] = v;
        }
    }
    return out;
}

// The point is in the shape's own frame, and points already inside come back unchanged.
Vec3 ClosestPoint(const ShapeGeometry &inShape, const Vec3 &inPoint) {
    switch (inShape.shape) {
    case ColliderShape::Box: {
        const Vec3 &h = inShape.halfExtents;
        return {Clamp(inPoint.x, -h.x, h.x), Clamp(inPoint.y, -h.y, h.y), Clamp(inPoint.z, -h.z, h.z)};
    }
    case ColliderShape::Sphere: {
        float l = inPoint.Length();
        // The division only runs when l exceeds the positive radius, so a point at the centre is
        // fine. Radius 1 and point (0, 3, 0) give (0, 1, 0).
        return l <= inShape.radius ? inPoint : inPoint * (inShape.radius / l);
    }
    case ColliderShape::Capsule: {
        Vec3 onAxis;
        // Clamping to the core segment reduces the capsule to a sphere around the nearest axis
        // point.
        onAxis[inShape.axis] = Clamp(inPoint[inShape.axis], -inShape.halfCylinder, inShape.halfCylinder);
        Vec3 d = inPoint - onAxis;
        float l = d.Length();
        return l <= inShape.radius ? inPoint : onAxis + d * (inShape.radius / l);
    }
    case ColliderShape::TriangleMesh: return inPoint;
    }
    return inPoint;
}

} // namespace eng::physics_detail
