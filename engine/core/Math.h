// Small value types for 3D maths: vectors, quaternions, 4x4 matrices and colours.
//
// Conventions (shared by scenes, physics and rendering):
// - y is up; the ride happens in the x-y plane at z = 0 and the camera looks
//   down +z, so +x is screen right (a left-handed view, as the scene data assumes).
// - Euler angles are degrees and are applied Z first, then X, then Y:
//   q = Ry * Rx * Rz. Euler (0, 90, 0) turns local forward (+z) into world +x.
// - Quaternions rotate vectors with the usual q v q* product.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

inline float Clamp(float inV, float inLo, float inHi) { return std::min(std::max(inV, inLo), inHi); }
inline float Clamp01(float inV) { return Clamp(inV, 0.0f, 1.0f); }
inline float Lerp(float inA, float inB, float inT) { return inA + (inB - inA) * inT; }

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float inX, float inY) : x(inX), y(inY) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2 &operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2 &operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2 &) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    constexpr Vec3 operator+(const Vec3 &o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3 &o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3 &operator+=(const Vec3 &o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3 &operator-=(const Vec3 &o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3 &operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3 &) const = default;
    float &operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    float LengthSq() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSq()); }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-20f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

inline constexpr Vec3 operator*(float s, const Vec3 &v) { return v * s; }
inline constexpr float Dot(const Vec3 &a, const Vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr Vec3 Cross(const Vec3 &a, const Vec3 &b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline constexpr Vec3 Scale(const Vec3 &a, const Vec3 &b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3 Lerp(const Vec3 &a, const Vec3 &b, float t) { return a + (b - a) * t; }
/// Moves from `inFrom` toward `inTo` by at most `inMaxStep`, never overshooting.
inline Vec3 MoveTowards(const Vec3 &inFrom, const Vec3 &inTo, float inMaxStep) {
    Vec3 d = inTo - inFrom;
    float l = d.Length();
    if (l <= inMaxStep || l == 0.0f) return inTo;
    return inFrom + d / l * inMaxStep;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    constexpr Vec4(const Vec3 &v, float inW) : x(v.x), y(v.y), z(v.z), w(inW) {}
    constexpr bool operator==(const Vec4 &) const = default;
    constexpr Vec3 XYZ() const { return {x, y, z}; }
};

/// Linear RGBA colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}
    constexpr bool operator==(const Color &) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBB.
    static constexpr Color Hex(uint32_t inRgb, float inA = 1.0f) {
        return {((inRgb >> 16) & 255) / 255.0f, ((inRgb >> 8) & 255) / 255.0f, (inRgb & 255) / 255.0f, inA};
    }
};
inline Color Lerp(const Color &a, const Color &b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    constexpr bool operator==(const Quat &) const = default;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat AngleAxis(float inDegrees, const Vec3 &inAxis) {
        Vec3 a = inAxis.Normalized();
        float h = inDegrees * kDegToRad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    /// Degrees, applied Z, then X, then Y.
    static Quat Euler(float inX, float inY, float inZ);
    static Quat Euler(const Vec3 &inDeg) { return Euler(inDeg.x, inDeg.y, inDeg.z); }
    /// Rotation whose forward (+z) looks along `inForward` with `inUp` as the up hint.
    static Quat LookRotation(const Vec3 &inForward, const Vec3 &inUp = Vec3::Up());

    /// Euler angles in degrees, each in [0, 360), the inverse of Euler().
    Vec3 EulerAngles() const;

    constexpr Quat operator*(const Quat &q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vec3 operator*(const Vec3 &v) const {
        // v' = v + 2w(u x v) + 2 u x (u x v)
        Vec3 u{x, y, z};
        Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
    Quat Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        return n > 0 ? Quat{-x / n, -y / n, -z / n, w / n} : Identity();
    }
    Quat Normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 1e-20f ? Quat{x / n, y / n, z / n, w / n} : Identity();
    }
};

inline float Dot(const Quat &a, const Quat &b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
/// Spherical interpolation, t clamped to [0, 1], along the shorter arc.
Quat Slerp(const Quat &inA, const Quat &inB, float inT);
/// Normalised linear interpolation, t clamped to [0, 1], along the shorter arc.
Quat Nlerp(const Quat &inA, const Quat &inB, float inT);
/// Angle in degrees between two rotations.
float Angle(const Quat &inA, const Quat &inB);

/// Column-major 4x4 matrix (m[column][row]), as OpenGL expects.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    static Mat4 TRS(const Vec3 &inPos, const Quat &inRot, const Vec3 &inScale);
    static Mat4 Translation(const Vec3 &inPos);
    /// Left-handed perspective (view space looks down +z), depth to [-1, 1].
    static Mat4 Perspective(float inFovYDeg, float inAspect, float inNear, float inFar);
    static Mat4 Ortho(float inLeft, float inRight, float inBottom, float inTop, float inNear, float inFar);

    Mat4 operator*(const Mat4 &o) const;
    Vec4 operator*(const Vec4 &v) const;
    Vec3 TransformPoint(const Vec3 &p) const;
    Vec3 TransformVector(const Vec3 &v) const;
    /// Inverse of a rigid transform with positive scale (TRS); general inverse otherwise.
    Mat4 Inverse() const;
    const float *Data() const { return &m[0][0]; }
};

} // namespace eng
