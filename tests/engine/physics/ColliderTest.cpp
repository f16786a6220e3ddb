/*
 * Checks how a collider works out its place in the world: its bounds, the rigidbody it belongs to,
 * and a ray cast at it alone. The fixture hangs an unmoved child under a parent at x = 10 and puts
 * scale and rotation on the parent, so bounds come out right only if the collider goes through the
 * whole chain of transforms. No frame is run and no physics module is asked; the answers come
 * straight from the colliders.
 */
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

// Extents are half sizes along the world axes, so a box 2 m wide has an extent of 1.
void expectBounds(const Bounds& actual, Vec3 center, Vec3 extents, const char* what) {
    EXPECT_TRUE(approxEqual(actual.center, center, 1e-4f))
        << what << ": centre " << actual.center.x << ", " << actual.center.y << ", " << actual.center.z;
    EXPECT_TRUE(approxEqual(actual.extents, extents, 1e-4f))
        << what << ": extents " << actual.extents.x << ", " << actual.extents.y << ", " << actual.extents.z;
}

class ColliderPlacement : public ::testing::Test {
protected:
    // A child of a parent at (10, 0, 0), scaled and turned as given.
    GameObject& child(Vec3 parentScale, Vec3 parentEuler = {}) {
        GameObject& parent = world.createObject("Parent");
        parent.transform().setLocalPosition({10, 0, 0});
        parent.transform().setLocalScale(parentScale);
        parent.transform().setLocalEulerAngles(parentEuler);
        return world.createObject("Child", &parent);
    }

    World world;
};

TEST_F(ColliderPlacement, BoxFollowsTheWorldTransformWithScale) {
    auto& box = child({2, 2, 2}).addComponent<BoxCollider>();
    box.setCenter({0, 1, 0});
    box.setSize({1, 2, 1});
    // The centre (0, 1, 0) doubles to (0, 2, 0) before the parent's x = 10 is added; half the
    // size, (0.5, 1, 0.5), doubles to (1, 2, 1).
    expectBounds(box.bounds(), {10, 2, 0}, {1, 2, 1}, "scaled");

    auto& turned = child({1, 1, 1}, {0, 90, 0}).addComponent<BoxCollider>();
    turned.setCenter({0, 0, 1}); // forward of a parent turned right is +x
    turned.setSize({1, 1, 4});
    expectBounds(turned.bounds(), {11, 0, 0}, {2, 0.5f, 0.5f}, "turned");
}

TEST_F(ColliderPlacement, SphereScalesByItsLargestAxis) {
    auto& sphere = child({1, 3, -2}).addComponent<SphereCollider>();
    sphere.setRadius(0.5f);
    expectBounds(sphere.bounds(), {10, 0, 0}, {1.5f, 1.5f, 1.5f}, "sphere");
}

TEST_F(ColliderPlacement, CapsuleRunsAlongItsDirectionAxis) {
    struct Case {
        const char* name;
        CapsuleDirection direction;
        Vec3 scale;
        float radius, height;
        Vec3 extents;
    };
    for (const Case& c : {
             // Height is the whole length, caps included. Scale along the axis stretches the
             // height (2 * 2 / 2 = 2 on x), while the larger scale across it widens the radius
             // both ways (0.5 * 3 = 1.5 on x and y). A height of 1 under a diameter of 2 leaves a
             // sphere of radius 1.
             Case{"upright", CapsuleDirection::Y, {1, 1, 1}, 0.5f, 2, {0.5f, 1, 0.5f}},
             Case{"along x, stretched", CapsuleDirection::X, {2, 1, 1}, 0.5f, 2, {2, 0.5f, 0.5f}},
             Case{"along z, widened", CapsuleDirection::Z, {3, 1, 1}, 0.5f, 4, {1.5f, 1.5f, 2}},
             Case{"shorter than wide is a sphere", CapsuleDirection::Y, {1, 1, 1}, 1, 1, {1, 1, 1}},
         }) {
        auto& capsule = child(c.scale).addComponent<CapsuleCollider>();
        capsule.setDirection(c.direction);
        capsule.setRadius(c.radius);
        capsule.setHeight(c.height);
        expectBounds(capsule.bounds(), {10, 0, 0}, c.extents, c.name);
    }
}

TEST_F(ColliderPlacement, AttachedRigidbodyIsTheNearestOnTheObjectOrAParent) {
    GameObject& root = world.createObject("Root");
    auto& body = root.addComponent<Rigidbody>();
    GameObject& limb = world.createObject("Limb", &root);
    auto& limbCollider = limb.addComponent<SphereCollider>();
    auto& rootCollider = root.addComponent<BoxCollider>();
    auto& loose = world.createObject("Loose").addComponent<BoxCollider>();

    EXPECT_EQ(limbCollider.attachedRigidbody(), &body);
    EXPECT_EQ(rootCollider.attachedRigidbody(), &body);
    EXPECT_EQ(loose.attachedRigidbody(), nullptr);

    // The limb's collider was there first and already answered with the root's body, so the answer
    // must follow bodies added later.
    auto& limbBody = limb.addComponent<Rigidbody>();
    EXPECT_EQ(limbCollider.attachedRigidbody(), &limbBody);
}

TEST_F(ColliderPlacement, OwnRaycastMeasuresInMetresWhateverTheDirectionLength) {
    auto& sphere = child({1, 1, 1}).addComponent<SphereCollider>();
    const auto hit = sphere.raycast({10, 0, -5}, {0, 0, 10});
    ASSERT_TRUE(hit);
    // The near side is 5 - 0.5 = 4.5 m away; counted in lengths of the direction it would be 0.45.
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    EXPECT_TRUE(approxEqual(hit->point, {10, 0, -0.5f}));
    EXPECT_EQ(hit->collider, &sphere);
    EXPECT_FALSE(sphere.raycast({10, 0, -5}, {0, 0, 1}, 4.4f));
    EXPECT_FALSE(sphere.raycast({10, 0, -5}, {0, 0, 0}));
}

} // namespace
} // namespace wr
