#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace eng;

static void ExpectNear(const Vec3 &a, const Vec3 &b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerYawNinetyFacesPlusX) {
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), {1, 0, 0});
    // The bike's right axis then points to world -z, so pitching is rotation in the x-y plane.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Right(), {0, 0, -1});
    // Positive pitch about x lowers the nose.
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), {0, -1, 0});
}

TEST(Math, EulerRoundTripsThroughQuaternion) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 90, 0}, {350, 45, 5}, {80, 200, 310}, {0, 0, 0}, {30, 0, 0}};
    for (const Vec3 &e : cases) {
        Quat q = Quat::Euler(e);
        Vec3 back = q.EulerAngles();
        // Compare rotations, not angles: several angle triples name one rotation.
        EXPECT_LT(Angle(q, Quat::Euler(back)), 1e-2f) << e.x << " " << e.y << " " << e.z;
        ExpectNear(back, e, 2e-3f);
    }
    // Gimbal lock still gives the same rotation.
    Quat g = Quat::Euler(90, 30, 20);
    EXPECT_LT(Angle(g, Quat::Euler(g.EulerAngles())), 1e-2f);
}

TEST(Math, MatrixMatchesQuaternionAndInverts) {
    Quat q = Quat::Euler(15, 70, -20);
    Mat4 m = Mat4::TRS({1, 2, 3}, q, {2, 2, 2});
    Vec3 p{0.5f, -1, 2};
    ExpectNear(m.TransformPoint(p), q * (p * 2.0f) + Vec3{1, 2, 3});
    ExpectNear(m.Inverse().TransformPoint(m.TransformPoint(p)), p);
}

TEST(Math, SlerpHalfwayAndLookRotation) {
    Quat a = Quat::Identity(), b = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Angle(Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0)), 0.0f, 1e-2f);
    ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3::Forward(), {1, 0, 0});
    ExpectNear(Quat::LookRotation({0, 0.6f, 0.8f}) * Vec3::Up(), {0, 0.8f, -0.6f});
}
