/*
 * Checks a camera rig that follows a target, turns with the player's look input and moves its
 * child camera between named states. The fixture builds the rig, gives it a target and runs one
 * frame, so each test begins with the camera settled on the rider. Tests then change the target,
 * the state or the view and run frames to watch the easing, while target, state and pitch can be
 * read back at once. A sniper zoom source registered with AnimalEvents can override the requested
 * state.
 */
#include "kit/animal/FreeLookCamera.h"

#include "RidingTestScene.h"

#include "engine/visual/Camera.h"
#include "kit/animal/AnimalEvents.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wr {
namespace {

using kittest::kFrame;
using kittest::run;
using test::LogCapture;

// What the game's weapon manager is to the camera.
class FakeScope final : public Component, public SniperZoomSource {
public:
    bool zoomed = false;
    bool isSniperZoomed() const override { return zoomed; }
};

// A camera rig with its Camera on a child, following "Rider" at (10, 0, 5).
class FreeLookCameraTest : public ::testing::Test {
protected:
    // The target is set before the build ends, so the rig starts on it instead of easing over from
    // the origin. The closing frame puts that first placement into effect.
    FreeLookCameraTest() {
        followed = &world.createObject("Rider");
        followed->transform().setLocalPosition({10, 0, 5});
        world.beginBuild();
        rig = &world.createObject("CameraRig");
        GameObject& view = world.createObject("Camera", rig);
        camera = &view.addComponent<Camera>();
        freeLook = &rig->addComponent<FreeLookCamera>();
        freeLook->setTarget(&followed->transform());
        world.endBuild();
        world.frame(kFrame);
    }
    // Looks up the configured values so that expectations follow the rig's own settings. An
    // unknown name fails the test but still returns a default state, so the caller runs on.
    CameraState state(std::string_view name) const {
        for (const CameraState& s : freeLook->states)
            if (s.name == name) return s;
        ADD_FAILURE() << "no camera state " << name;
        return {};
    }

    World world;
    LogCapture log{world};
    GameObject* followed = nullptr;
    GameObject* rig = nullptr;
    Camera* camera = nullptr;
    FreeLookCamera* freeLook = nullptr;
};

TEST_F(FreeLookCameraTest, TheFollowTargetCanBeReadSetAndCleared) {
    EXPECT_EQ(freeLook->target(), &followed->transform());
    GameObject& horse = world.createObject("Horse");
    freeLook->setTarget(&horse.transform());
    EXPECT_EQ(freeLook->target(), &horse.transform());
    freeLook->clearTarget();
    EXPECT_EQ(freeLook->target(), nullptr);
    freeLook->setTarget(&horse.transform());
    world.destroyImmediate(horse);
    EXPECT_EQ(freeLook->target(), nullptr); // a destroyed target reads as none
}

// The first placement is exact, while later moves are eased: of the 10 m jump less than half is
// covered in one frame, and the rest within a millimetre after 1.5 s.
TEST_F(FreeLookCameraTest, StartsOnItsTargetAndEasesAfterItWhenItMoves) {
    EXPECT_EQ(rig->transform().position(), (Vec3{10, 0, 5}));
    EXPECT_EQ(camera->transform().localPosition(), state(FreeLookCamera::kDefaultState).offset);
    EXPECT_EQ(camera->fieldOfView, state(FreeLookCamera::kDefaultState).fieldOfView);

    followed->transform().setLocalPosition({20, 0, 5});
    world.frame(kFrame);
    const float firstStep = rig->transform().position().x;
    EXPECT_GT(firstStep, 10.0f);
    EXPECT_LT(firstStep, 15.0f); // eased, not jumped
    run(world, 1.5);
    EXPECT_NEAR(rig->transform().position().x, 20.0f, 1e-3f);
}

TEST_F(FreeLookCameraTest, WithoutATargetTheRigStaysWhereItIsPut) {
    freeLook->clearTarget();
    rig->transform().setLocalPosition({10, -0.7f, 5}); // as the failure tween lowers it
    followed->transform().setLocalPosition({30, 0, 30});
    run(world, 1);
    EXPECT_EQ(rig->transform().position(), (Vec3{10, -0.7f, 5}));

    // Giving the target back resumes the following from wherever the rig was left, including its
    // lowered height.
    freeLook->setTarget(&followed->transform());
    run(world, 2);
    EXPECT_NEAR(distance(rig->transform().position(), {30, 0, 30}), 0.0f, 1e-3f);
}

TEST_F(FreeLookCameraTest, ASniperZoomTakesThePlaceOfAnyRequestedState) {
    struct Case {
        const char* name;
        std::optional<bool> zoomed; // none: no zoom source
        std::string_view requested;
        std::string_view expected;
    };
    const Case cases[] = {
        {"no zoom source", std::nullopt, FreeLookCamera::kAimState, FreeLookCamera::kAimState},
        {"not zoomed", false, FreeLookCamera::kAimState, FreeLookCamera::kAimState},
        {"zoomed, asking to aim", true, FreeLookCamera::kAimState, FreeLookCamera::kSniperZoomState},
        {"zoomed, asking for the default", true, FreeLookCamera::kDefaultState, FreeLookCamera::kSniperZoomState},
        {"zoomed, asking for no such state", true, "Orbit", FreeLookCamera::kSniperZoomState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& events = world.module<AnimalEvents>();
        // The source is cleared before the default is requested, so that no zoom can replace it
        // and every case starts from the same state.
        events.setSniperZoomSource(nullptr);
        freeLook->setState(FreeLookCamera::kDefaultState);
        GameObject& weapons = world.createObject("WeaponManager");
        // Asks whether the case has a source at all, not whether it is zoomed; the "not zoomed"
        // case still registers one that answers false.
        if (c.zoomed) {
            auto& scope = weapons.addComponent<FakeScope>();
            scope.zoomed = *c.zoomed;
            events.setSniperZoomSource(&scope);
        }
        freeLook->setState(c.requested);
        EXPECT_EQ(freeLook->currentState(), c.expected);
        world.destroyImmediate(weapons);
    }
}

// The source is destroyed without being unregistered, so the camera must notice by itself that it
// is gone. The state is requested again because the zoom is looked up at the request.
TEST_F(FreeLookCameraTest, AZoomSourceThatIsGoneReadsAsNotZoomed) {
    GameObject& weapons = world.createObject("WeaponManager");
    auto& scope = weapons.addComponent<FakeScope>();
    scope.zoomed = true;
    world.module<AnimalEvents>().setSniperZoomSource(&scope);
    freeLook->setState(FreeLookCamera::kAimState);
    ASSERT_EQ(freeLook->currentState(), FreeLookCamera::kSniperZoomState);
    world.destroyImmediate(weapons);
    freeLook->setState(FreeLookCamera::kAimState);
    EXPECT_EQ(freeLook->currentState(), FreeLookCamera::kAimState);
}

TEST_F(FreeLookCameraTest, TheCameraEasesToTheStatesOffsetAndFieldOfView) {
    freeLook->setState(FreeLookCamera::kAimState);
    world.frame(kFrame);
    const CameraState aim = state(FreeLookCamera::kAimState);
    // The aim state has the narrower view, so a value still above it after one frame shows that
    // the change is eased.
    EXPECT_GT(camera->fieldOfView, aim.fieldOfView); // on its way
    run(world, 2);
    EXPECT_NEAR(camera->fieldOfView, aim.fieldOfView, 1e-3f);
    EXPECT_TRUE(approxEqual(camera->transform().localPosition(), aim.offset, 1e-3f));
}

// The name is refused twice but reported once, so a caller that asks every frame does not flood
// the log.
TEST_F(FreeLookCameraTest, AnUnknownStateIsReportedOnceAndTheStateStays) {
    freeLook->setState(FreeLookCamera::kAimState);
    freeLook->setState("Orbit");
    freeLook->setState("Orbit");
    EXPECT_EQ(freeLook->currentState(), FreeLookCamera::kAimState);
    EXPECT_EQ(log.countContaining("FreeLookCamera on CameraRig has no camera state \"Orbit\"; it stays in \"Aim\""), 1);
}

TEST_F(FreeLookCameraTest, LookingTurnsTheRigAndPitchStaysWithinItsLimits) {
    freeLook->look({30, 0});
    world.frame(kFrame);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 30.0f, 1e-3f);
    // A negative y raises the pitch and a positive one lowers it, so -500 ends at maxPitch and 500
    // at minPitch. The limit applies inside look(), with no frame needed.
    freeLook->look({0, -500}); // looking far down
    EXPECT_EQ(freeLook->pitch(), freeLook->maxPitch);
    freeLook->look({0, 500});
    EXPECT_EQ(freeLook->pitch(), freeLook->minPitch);
}

// With the target heading 90, a look of -60 brings the yaw to 30. It must hold there for half a
// second before the view swings back, so the automatic turn never fights the player's hand.
TEST_F(FreeLookCameraTest, LeftAloneTheViewSwingsBehindTheTargetsHeading) {
    followed->transform().setLocalEulerAngles({0, 90, 0});
    test::runFrames(world, 300, kFrame);
    EXPECT_NEAR(freeLook->yaw(), 90.0f, 1.0f);
    freeLook->look({-60, 0});
    test::runFrames(world, 30, kFrame); // half a second: still the player's view
    EXPECT_NEAR(freeLook->yaw(), 30.0f, 1.0f);
    test::runFrames(world, 400, kFrame);
    EXPECT_NEAR(freeLook->yaw(), 90.0f, 1.0f) << "back behind after the player let go";
}

TEST_F(FreeLookCameraTest, LookingUpNeverTakesTheCameraUnderTheGround) {
    freeLook->look({0, 500}); // as far up as it goes: the camera swings low behind
    test::runFrames(world, 120, kFrame);
    // The scene has no ground object, so the target's own height stands for the ground, and the
    // camera must stay groundClearance above it. The small allowance covers rounding.
    EXPECT_GE(camera->transform().position().y, followed->transform().position().y + freeLook->groundClearance - 1e-3f);
}

} // namespace
} // namespace wr
