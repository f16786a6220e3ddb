/*
 * Checks that an object with a Billboard takes on the main camera's world rotation, whatever its
 * parent does. BarOnAnimal builds the scene and runs one frame, so a test starts with the bar
 * already turned. The first test makes one change per case, runs a frame and compares the
 * rotations, then runs another to see that the result holds. The second checks that a scene at
 * rest is not written to.
 */
#include "engine/visual/Billboard.h"

#include "engine/core/World.h"
#include "engine/visual/Camera.h"

#include <gtest/gtest.h>

#include <functional>

namespace wr {
namespace {

constexpr double kBillboardFrame = 1.0 / 60;

// A bar on an animal, a main camera looking at it from the side.
struct BarOnAnimal {
    // The world comes first because the objects below are created in it, and the animal must exist
    // before the bar that hangs on it.
    World world;
    GameObject& eye = world.createObject("Eye");
    GameObject& animal = world.createObject("Animal");
    GameObject& bar = world.createObject("Bar", &animal);

    BarOnAnimal() {
        eye.tag = std::string(Camera::kMainCameraTag);
        eye.addComponent<Camera>();
        eye.transform().setPosition({-10, 3, 0});
        eye.transform().setRotation(Quat::fromEuler({10, 90, 0}));
        // With the parent turned by 30 degrees, copying the camera's rotation into the bar's local
        // one would leave the bar 30 degrees off. The parent's turn has to be taken out.
        animal.transform().setRotation(Quat::angleAxis(30, Vec3::up()));
        bar.transform().setLocalPosition({0, 2, 0});
        bar.addComponent<Billboard>();
        // This frame lets the Billboard turn the bar; the first test asserts that it has.
        world.frame(kBillboardFrame);
    }
    // The bar faces the way the camera looks, whatever carries it.
    bool facesTheCamera() const { return angleBetween(bar.transform().rotation(), eye.transform().rotation()) < 0.01f; }
};

TEST(Billboard, FacesTheCameraAfterAnythingInvolvedTurns) {
    struct Case {
        const char* what;
        std::function<void(BarOnAnimal&)> change;
    };
    const Case cases[] = {
        {"nothing", [](BarOnAnimal&) {}},
        {"the animal turns",
         [](BarOnAnimal& s) { s.animal.transform().setRotation(Quat::angleAxis(-70, Vec3::up())); }},
        {"the animal tilts",
         [](BarOnAnimal& s) {
             s.animal.transform().setRotation(Quat::fromEuler({15, 30, 5}));
         }},
        {"the camera turns",
         [](BarOnAnimal& s) {
             s.eye.transform().setRotation(Quat::fromEuler({30, 45, 0}));
         }},
        {"the bar is turned by hand",
         [](BarOnAnimal& s) { s.bar.transform().setLocalRotation(Quat::angleAxis(90, Vec3::right())); }},
        {"the bar is put under another parent",
         [](BarOnAnimal& s) {
             GameObject& other = s.world.createObject("Other");
             // The new parent is turned by 120 degrees, so the local rotation that suited the
             // animal's 30 no longer fits.
             other.transform().setRotation(Quat::angleAxis(120, Vec3::up()));
             s.bar.setParent(&other, false);
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a new scene, so nothing has to be undone. The assertion makes sure that
        // the bar was right before the change.
        BarOnAnimal scene;
        ASSERT_TRUE(scene.facesTheCamera());
        c.change(scene);
        scene.world.frame(kBillboardFrame);
        EXPECT_TRUE(scene.facesTheCamera()) << c.what;
        // A second frame without changes would reveal a correction that is applied on top of the
        // last one.
        scene.world.frame(kBillboardFrame);
        EXPECT_TRUE(scene.facesTheCamera()) << c.what << ", a frame later";
    }
}

TEST(Billboard, WithNothingMovedTheBarIsLeftExactlyAsItWas) {
    BarOnAnimal scene;
    // Compared below without tolerance, so even a rounding difference from recomputing the
    // rotation would fail.
    const Quat local = scene.bar.transform().localRotation();
    for (int i = 0; i < 10; ++i) {
        (void)scene.bar.transform().rotation(); // read, so a change would show as staleness
        scene.world.frame(kBillboardFrame);
        EXPECT_EQ(scene.bar.transform().localRotation(), local);
        EXPECT_FALSE(scene.bar.transform().worldStale()) << "unchanged, so nothing below it moved";
    }
}

} // namespace
} // namespace wr
