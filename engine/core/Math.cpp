/*
 * Turns Euler angles and look directions into quaternions and back, blends rotations, and builds,
 * multiplies and inverts matrices. Euler and EulerAngles must keep the same axis order, or angles
 * would not survive a round trip. Local names such as m12 mean row 1, column 2, while Mat4 storage
 * is m[column][row], so the same element is m[2][1] there.
 */
#include "engine/core/Math.h"

namespace eng {

Quat Quat::Euler(float inX, float inY, float inZ) {
    Quat qx = AngleAxis(inX, {1, 0, 0});
    Quat qy = AngleAxis(inY, {0, 1, 0});
    Quat qz = AngleAxis(inZ, {0, 0, 1});
    return qy * qx * qz;
}

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here. A tiny negative value
// plus 360 rounds to exactly 360, which the last test turns into 0 to keep the result below 360.
static float WrapDegrees(float inDeg) {
    float d = std::fmod(inDeg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vec3 Quat::EulerAngles() const {
    // Rotation matrix of R = Ry * Rx * Rz; m12 = -sin(x).
    Quat q = Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float m12 = 2.0f * (yz - wx);  // row 1, column 2
    // Rounding can push the sine just past 1, where asin would return NaN.
    float sx = Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    // Below the limit cos(x) is still large enough to divide out: m02 and m22 are sin(y) and
    // cos(y) times cos(x), and m10 and m11 are the same for z, so atan2 recovers both angles.
    if (std::fabs(sx) < 0.9999995f) {
        ex = std::asin(sx);
        float m02 = 2.0f * (xz + wy);
        float m22 = 1.0f - 2.0f * (xx + yy);
        float m10 = 2.0f * (xy + wz);
        float m11 = 1.0f - 2.0f * (xx + zz);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put the whole remaining turn on y (z = 0).
        ex = sx > 0 ? kPi * 0.5f : -kPi * 0.5f;
        // With x at 90 only y - z can be recovered, and at -90 only y + z. Euler(90, 30, 10)
        // therefore reads back as about (90, 20, 0): the same rotation in other numbers.
        float m20 = 2.0f * (xz - wy);
        float m00 = 1.0f - 2.0f * (yy + zz);
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    // asin gives x between -90 and 90, so x comes back in [0, 90] or [270, 360). Euler(100, 0, 0)
    // reads back as about (80, 180, 180), which is the same rotation.
    return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quat Quat::LookRotation(const Vec3 &inForward, const Vec3 &inUp) {
    Vec3 f = inForward.Normalized();
    // A zero direction has no heading, so it gives no rotation.
    if (f.LengthSq() == 0.0f) return Identity();
    Vec3 r = Cross(inUp, f);
    if (r.LengthSq() < 1e-12f) r = Cross(Vec3{1, 0, 0}, f).LengthSq() > 1e-12f ? Cross(Vec3{0, 0, 1}, f) : Vec3{1, 0, 0};
    r = r.Normalized();
    // Up is rebuilt from f and r, so the hint need be neither unit length nor perpendicular to the
    // forward direction.
    Vec3 u = Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a quaternion component, picked so that it is not near
    // zero. Looking along (0, 0, -1) gives the diagonal -1, 1, -1 and a trace of -1, where w is 0;
    // the m11 branch then gets s = 4 and y = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Expects unit quaternions, since their dot product is used as the cosine of the angle between
// them.
Quat Slerp(const Quat &inA, const Quat &inB, float inT) {
    float t = Clamp01(inT);
    Quat b = inB;
    float d = Dot(inA, b);
    // q and -q are the same rotation; flipping one when the dot product is negative takes the
    // shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(th) too small to divide by well, and over so short an arc
    // the linear blend is almost the same.
    if (d > 0.9995f) return Nlerp(inA, b, t);
    float th = std::acos(Clamp(d, -1.0f, 1.0f));
    float s = std::sin(th);
    // For a dot product of 0 and t = 0.5, both weights are sin(45°) / sin(90°), about 0.707.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{inA.x * wa + b.x * wb, inA.y * wa + b.y * wb, inA.z * wa + b.z * wb, inA.w * wa + b.w * wb}
        .Normalized();
}

// Cheaper than Slerp, but the turn is not even in t: a quarter of the way through a 120 degree
// turn gives about 27.8 degrees, not 30.
Quat Nlerp(const Quat &inA, const Quat &inB, float inT) {
    float t = Clamp01(inT);
    Quat b = inB;
    if (Dot(inA, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{Lerp(inA.x, b.x, t), Lerp(inA.y, b.y, t), Lerp(inA.z, b.z, t), Lerp(inA.w, b.w, t)}.Normalized();
}

float Angle(const Quat &inA, const Quat &inB) {
    // The dot product is the cosine of half the turn, so 0.707 means 90 degrees. The absolute
    // value treats q and -q as one rotation and keeps the result within 0 to 180.
    float d = std::fabs(Dot(inA.Normalized(), inB.Normalized()));
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

// Scales first, then rotates, then moves: each of the first three columns is a rotated axis times
// its scale, and the fourth is the position. The rotation is not normalised here, so it must
// already be a unit quaternion.
Mat4 Mat4::TRS(const Vec3 &inPos, const Quat &inRot, const Vec3 &inScale) {
    Quat q = inRot;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.m[0][0] = (1 - 2 * (yy + zz)) * inScale.x;
    r.m[0][1] = (2 * (xy + wz)) * inScale.x;
    r.m[0][2] = (2 * (xz - wy)) * inScale.x;
    r.m[0][3] = 0;
    r.m[1][0] = (2 * (xy - wz)) * inScale.y;
    r.m[1][1] = (1 - 2 * (xx + zz)) * inScale.y;
    r.m[1][2] = (2 * (yz + wx)) * inScale.y;
    r.m[1][3] = 0;
    r.m[2][0] = (2 * (xz + wy)) * inScale.z;
    r.m[2][1] = (2 * (yz - wx)) * inScale.z;
    r.m[2][2] = (1 - 2 * (xx + yy)) * inScale.z;
    r.m[2][3] = 0;
    r.m[3][0] = inPos.x;
    r.m[3][1] = inPos.y;
    r.m[3][2] = inPos.z;
    r.m[3][3] = 1;
    return r;
}

Mat4 Mat4::Translation(const Vec3 &inPos) {
    Mat4 r;
    r.m[3][0] = inPos.x;
    r.m[3][1] = inPos.y;
    r.m[3][2] = inPos.z;
    return r;
}

Mat4 Mat4::Perspective(float inFovYDeg, float inAspect, float inNear, float inFar) {
    float f = 1.0f / std::tan(inFovYDeg * kDegToRad * 0.5f);
    Mat4 r;
    r.m[0][0] = f / inAspect;
    r.m[1][1] = f;
    r.m[2][2] = (inFar + inNear) / (inFar - inNear);
    // Copies view z into w for the later divide by w. With near 1 and far 3 the depth terms are 2
    // and -3, so z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1.
    r.m[2][3] = 1.0f;
    r.m[3][2] = -2.0f * inFar * inNear / (inFar - inNear);
    r.m[3][3] = 0.0f;
    return r;
}

// Maps each range to [-1, 1] and leaves w at 1. For 0 to 800 across, the scale is 0.0025 and the
// offset -1. The two ends of a range must differ, or this divides by zero.
Mat4 Mat4::Ortho(float l, float rgt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0][0] = 2.0f / (rgt - l);
    r.m[1][1] = 2.0f / (t - b);
    r.m[2][2] = 2.0f / (f - n);
    r.m[3][0] = -(rgt + l) / (rgt - l);
    r.m[3][1] = -(t + b) / (t - b);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

// The product applies `o` first and this matrix second.
Mat4 Mat4::operator*(const Mat4 &o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vec4 Mat4::operator*(const Vec4 &v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

// The resulting w is dropped without a divide, so a perspective matrix needs the Vec4 product and
// a divide by the caller.
Vec3 Mat4::TransformPoint(const Vec3 &p) const { return (*this * Vec4(p, 1.0f)).XYZ(); }
// With w = 0 the translation column has no effect, as directions need.
Vec3 Mat4::TransformVector(const Vec3 &v) const { return (*this * Vec4(v, 0.0f)).XYZ(); }

Mat4 Mat4::Inverse() const {
    // General 4x4 inverse (cofactors); matrices here are small in number.
    const float *a = Data();
    float inv[16];
    // `inv` takes the cofactors already transposed, in the flat order of Data(), where index is
    // column * 4 + row.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing the cofactors above.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix that cannot be inverted, such as a TRS with a zero scale, gives the identity. Only
    // an exact zero is caught.
    if (det == 0.0f) return r;
    float id = 1.0f / det;
    float *o = &r.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] * id;
    return r;
}

} // namespace eng
