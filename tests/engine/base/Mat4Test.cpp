#include "engine/base/Mat4.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Mat4, TrsPlacesPointsAsTheEngineTransformDoes) {
    struct Case {
        const char* what;
        Vec3 t;
        Vec3 euler;
        Vec3 s;
        Vec3 local;
    };
    const Case cases[] = {
        {"translation alone", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}},
        {"yaw 90 turns forward to right", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}},
        {"pitch and roll", {0, 0, 0}, {30, 0, 45}, {1, 1, 1}, {0, 1, 0}},
        {"non-uniform scale before turning", {-2, 0, 5}, {10, 200, -35}, {2, 0.5f, 3}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Quat q = Quat::fromEuler(c.euler);
        const Vec3 expected = c.t + q * scale(c.s, c.local);
        expectNear(Mat4::trs(c.t, q, c.s).transformPoint(c.local), expected);
    }
}

TEST(Mat4, ProductAppliesTheRightFactorFirst) {
    const Mat4 move = Mat4::translation({10, 0, 0});
    const Mat4 grow = Mat4::scaling({2, 2, 2});
    expectNear((move * grow).transformPoint({1, 0, 0}), {12, 0, 0});
    expectNear((grow * move).transformPoint({1, 0, 0}), {22, 0, 0});
}

TEST(Mat4, InverseUndoesAndASingularMatrixGivesIdentity) {
    const Mat4 m = Mat4::trs({3, -1, 2}, Quat::fromEuler({20, 70, 5}), {2, 3, 0.5f});
    expectNear((m.inverse() * m).transformPoint({0.3f, -4, 7}), {0.3f, -4, 7}, 1e-3f);
    const Mat4 flat = Mat4::scaling({1, 0, 1});
    expectNear(flat.inverse().transformPoint({1, 2, 3}), {1, 2, 3});
}

TEST(Mat4, NormalMatrixKeepsNormalsPerpendicularUnderNonUniformScale) {
    // A slanted surface squashed along y: its tangent and normal must stay at right angles.
    const Mat4 m = Mat4::trs({5, 5, 5}, Quat::fromEuler({0, 30, 0}), {1, 0.25f, 1});
    const Vec3 tangent = m.transformDirection(Vec3{1, 1, 0});
    const Vec3 normal = m.normalMatrix().transformDirection(Vec3{1, -1, 0});
    EXPECT_NEAR(dot(tangent, normal), 0.0f, 1e-4f);
}

// The camera looks along +z in the engine; on screen, +x of the camera must be right and
// +y up, and nearer points must have smaller depth.
TEST(Mat4, ViewAndPerspectiveMapTheLeftHandedCameraToTheScreen) {
    const Vec3 eye{0, 2, -10};
    const Quat look = Quat::identity();
    const Mat4 vp = Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 1000) * Mat4::view(eye, look);
    struct Case {
        const char* what;
        Vec3 world;
        Vec3 expectSign; // sign of ndc x, y; z checked separately
    };
    const Case cases[] = {
        {"ahead is the centre", {0, 2, 0}, {0, 0, 0}},
        {"world right is screen right", {3, 2, 0}, {1, 0, 0}},
        {"world up is screen up", {0, 5, 0}, {0, 1, 0}},
        {"left and down", {-3, 0, 0}, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 ndc = vp.transformPoint(c.world);
        auto sign = [](float v) { return std::abs(v) < 1e-5f ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
        EXPECT_EQ(sign(ndc.x), c.expectSign.x);
        EXPECT_EQ(sign(ndc.y), c.expectSign.y);
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
    EXPECT_NEAR(vp.transformPoint({0, 2, -10 + 0.3f}).z, -1, 1e-3f);
    EXPECT_NEAR(vp.transformPoint({0, 2, -10 + 1000.0f}).z, 1, 1e-3f);
    EXPECT_LT(vp.transformPoint({0, 2, 0}).z, vp.transformPoint({0, 2, 50}).z);
}

TEST(Mat4, ViewFollowsTheCameraTurn) {
    // A camera turned to face +x sees a point on +x straight ahead, and +z on its left.
    const Mat4 view = Mat4::view({0, 0, 0}, Quat::fromEuler({0, 90, 0}));
    expectNear(view.transformPoint({5, 0, 0}), {0, 0, 5});
    EXPECT_LT(view.transformPoint({0, 0, 5}).x, 0);
}

TEST(Mat4, FieldOfViewIsTheFullVerticalAngle) {
    const Mat4 p = Mat4::perspective(90, 2, 0.1f, 100);
    // At 45 degrees above the axis a point sits on the top edge; x is squeezed by the aspect.
    EXPECT_NEAR(p.transformPoint({0, 10, 10}).y, 1, 1e-4f);
    EXPECT_NEAR(p.transformPoint({10, 0, 10}).x, 0.5f, 1e-4f);
}

TEST(Mat4, OrthographicMapsScreenPixelsToClipSpace) {
    const Mat4 o = Mat4::orthographic(1280, 720);
    expectNear(o.transformPoint({0, 0, 0}), {-1, -1, 0});
    expectNear(o.transformPoint({1280, 720, 0}), {1, 1, 0});
    expectNear(o.transformPoint({640, 360, 0}), {0, 0, 0});
}

} // namespace
} // namespace wr
