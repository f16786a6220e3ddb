/*
 * Measures the meshes that makePrimitiveMesh returns, without drawing them. The first four tests
 * walk the same table of shapes and check size, indices, normals and texture coordinates, and
 * SCOPED_TRACE names the shape that failed. The last test leaves the table and compares vertex
 * counts for different segment counts. A shape added to the table is picked up by all four loops,
 * but the normals test may also need a point inside it to measure from.
 */
#include "engine/visual/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace wr {
namespace {

// The box starts inside out, so the first vertex replaces both corners. The upper corner starts at
// -max() because numeric_limits<float>::min() is the smallest positive float, which would hide
// shapes lying wholly below zero. An empty mesh leaves the box inverted, and the size checks then
// fail.
struct Bounds {
    Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
             -std::numeric_limits<float>::max()};
};

Bounds boundsOf(const MeshData& mesh) {
    Bounds b;
    for (const MeshVertex& v : mesh.vertices) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
    }
    return b;
}

struct ShapeCase {
    PrimitiveShape shape;
    const char* name;
    Vec3 halfExtent; // the engine's unit sizes
};
// Half extents are measured from the origin: a capsule with y = 1 is 2 high and 1 wide, and the
// plane is 10 by 10 with no height at all.
const ShapeCase kShapes[] = {
    {PrimitiveShape::Box, "box", {0.5f, 0.5f, 0.5f}},      {PrimitiveShape::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Capsule, "capsule", {0.5f, 1, 0.5f}}, {PrimitiveShape::Cylinder, "cylinder", {0.5f, 1, 0.5f}},
    {PrimitiveShape::Plane, "plane", {5, 0, 5}},           {PrimitiveShape::Ring, "ring", {0.5f, 1, 0.5f}},
};

TEST(PrimitiveMesh, EachShapeHasTheEngineUnitSizeAroundTheOrigin) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const Bounds b = boundsOf(makePrimitiveMesh(c.shape));
        EXPECT_NEAR(b.max.x, c.halfExtent.x, 1e-3f);
        EXPECT_NEAR(b.max.y, c.halfExtent.y, 1e-3f);
        EXPECT_NEAR(b.max.z, c.halfExtent.z, 1e-3f);
        EXPECT_NEAR(b.min.x, -c.halfExtent.x, 1e-3f);
        EXPECT_NEAR(b.min.y, -c.halfExtent.y, 1e-3f);
        EXPECT_NEAR(b.min.z, -c.halfExtent.z, 1e-3f);
    }
}

TEST(PrimitiveMesh, IndicesFormWholeTrianglesOverExistingVertices) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const MeshData mesh = makePrimitiveMesh(c.shape, 16);
        // An empty index list would satisfy both checks below, so it has to be ruled out first.
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
    }
}

// Lighting reads the normals: they must be unit length and point away from the shape,
// that is away from the nearest point of its axis (the centre for box and sphere).
TEST(PrimitiveMesh, NormalsAreUnitAndPointOutwards) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        for (const MeshVertex& v : makePrimitiveMesh(c.shape).vertices) {
            EXPECT_NEAR(v.normal.length(), 1.0f, 1e-3f);
            Vec3 inside{0, 0, 0};
            // The capsule's axis stops where its round ends begin: a vertex at y = 1 is measured
            // from y = 0.5, which leaves the radius of 0.5.
            if (c.shape == PrimitiveShape::Capsule) inside.y = std::clamp(v.position.y, -0.5f, 0.5f);
            if (c.shape == PrimitiveShape::Ring) inside.y = v.position.y;
            // Stopping just short of the caps matters: a cap vertex at y = 1 is then 0.01 above
            // its inside point, so an upward normal gives 0.01. Clamping at 1 would give 0 at the
            // cap's centre and fail.
            if (c.shape == PrimitiveShape::Cylinder) inside.y = std::clamp(v.position.y, -0.99f, 0.99f);
            // The flat plane has no inside, so a point 1 below it stands in, and only upward
            // normals pass.
            if (c.shape == PrimitiveShape::Plane) inside.y = -1;
            EXPECT_GT(dot(v.normal, v.position - inside), 0)
                << v.position.x << "," << v.position.y << "," << v.position.z;
        }
    }
}

TEST(PrimitiveMesh, TextureCoordinatesCoverZeroToOne) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        // Each range starts inverted, so a mesh without vertices fails, as do coordinates below 0
        // or above 1.
        float minU = 1, maxU = 0, minV = 1, maxV = 0;
        for (const MeshVertex& v : makePrimitiveMesh(c.shape).vertices) {
            minU = std::min(minU, v.uv.x), maxU = std::max(maxU, v.uv.x);
            minV = std::min(minV, v.uv.y), maxV = std::max(maxV, v.uv.y);
        }
        EXPECT_FLOAT_EQ(minU, 0);
        EXPECT_FLOAT_EQ(maxU, 1);
        EXPECT_FLOAT_EQ(minV, 0);
        EXPECT_FLOAT_EQ(maxV, 1);
    }
}

TEST(PrimitiveMesh, RoundShapesFollowTheSegmentCountAndRefuseFewerThanThree) {
    const auto coarse = makePrimitiveMesh(PrimitiveShape::Cylinder, 8).vertices.size();
    const auto fine = makePrimitiveMesh(PrimitiveShape::Cylinder, 32).vertices.size();
    EXPECT_GT(fine, coarse);
    // Zero segments must give as many vertices as three do: a low count is raised to the minimum,
    // not answered with an empty mesh.
    EXPECT_EQ(makePrimitiveMesh(PrimitiveShape::Sphere, 0).vertices.size(),
              makePrimitiveMesh(PrimitiveShape::Sphere, 3).vertices.size());
}

} // namespace
} // namespace wr
