/*
 * Checks the two stick axes on their own first, then the on-screen pad that writes to them. The
 * pad tests send pointer events in screen pixels and read the result from the Joystick module,
 * which is the path a finger's movement takes in the game. The values stay set until a release, a
 * new scene or the hiding of the pad centres them, and each of these is tested.
 */
#include "kit/input/Joystick.h"
#include "kit/input/OnScreenJoystick.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace wr {
namespace {

class JoystickTest : public ::testing::Test {
protected:
    World world;
    // Taken from the world, so the world must be declared above it.
    Joystick& joystick = world.module<Joystick>();
    test::LogCapture logged{world};
};

TEST_F(JoystickTest, AxesHoldWhatWasSetClampedToPlusMinusOne) {
    struct Case {
        float set, read;
    };
    for (const char* axis : {"Horizontal", "Vertical"}) {
        // Numbers out of range go to the nearest limit, such as 3 to 1, but infinity is not
        // treated as a very large number: like NaN, it reads as 0.
        for (const Case c :
             {Case{0.25f, 0.25f}, Case{-1, -1}, Case{3, 1}, Case{-7, -1},
              Case{std::numeric_limits<float>::quiet_NaN(), 0}, Case{std::numeric_limits<float>::infinity(), 0}}) {
            SCOPED_TRACE(std::string(axis) + " " + std::to_string(c.set));
            joystick.setAxis(axis, c.set);
            EXPECT_EQ(joystick.getAxis(axis), c.read);
        }
    }
    // The two axes get opposite signs, so a mix-up between them would show.
    joystick.setAxis(Joystick::kHorizontal, 0.5f);
    joystick.setAxis(Joystick::kVertical, -0.5f);
    EXPECT_EQ(joystick.value(), (Vec2{0.5f, -0.5f}));
    joystick.release();
    EXPECT_EQ(joystick.value(), Vec2{});
}

TEST_F(JoystickTest, AnUnknownAxisReadsZeroAndIsReportedOnce) {
    joystick.setAxis(Joystick::kVertical, 0.5f);
    // Names are case-sensitive, so this is not the real axis and its value is dropped.
    joystick.setAxis("vertical", 1);
    EXPECT_EQ(joystick.getAxis("vertical"), 0);
    EXPECT_EQ(joystick.getAxis("Jump"), 0);
    EXPECT_EQ(joystick.getAxis(Joystick::kVertical), 0.5f) << "a wrong name leaves the real axes alone";
    // The first wrong name was used twice, once to set and once to read, but gives one line: the
    // report is once per name.
    EXPECT_EQ(logged.lines, (std::vector<std::string>{
                                "Joystick has no axis \"vertical\" (axes: Horizontal, Vertical)",
                                "Joystick has no axis \"Jump\" (axes: Horizontal, Vertical)",
                            }));
}

TEST_F(JoystickTest, ANewSceneStartsWithTheStickCentred) {
    world.registerScene("Next", [](World&) {});
    // Nothing releases the stick here, so the zero below can only come from loading the scene.
    joystick.setValue({1, 1});
    world.loadSceneNow("Next");
    EXPECT_EQ(joystick.value(), Vec2{});
}

// A 200 x 200 pixel pad with its centre at (300, 300) on a 1280 x 720 screen, and a knob
// anchored at the pad's centre.
class OnScreenJoystickTest : public ::testing::Test {
protected:
    OnScreenJoystickTest() {
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        GameObject& pad = world.createObject("Pad", &canvas);
        auto& rect = pad.addComponent<RectTransform>();
        // With anchors and pivot at zero the position is the pad's lower left corner: 200 plus
        // half of 200 puts the centre at 300.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {200, 200};
        rect.sizeDelta = {200, 200};
        pad.addComponent<Image>();
        stick = &pad.addComponent<OnScreenJoystick>();
        GameObject& knob = world.createObject("Knob", &pad);
        auto& knobRect = knob.addComponent<RectTransform>();
        knobRect.sizeDelta = {60, 60};
        // The knob is linked by hand, as the stick is created before it.
        stick->knob.reset(&knobRect);
    }
    // The knob's offset from the pad's centre, in pixels.
    Vec2 knobAt() const { return stick->knob->anchoredPosition; }

    World world;
    EventSystem& events = world.module<EventSystem>();
    Joystick& joystick = world.module<Joystick>();
    OnScreenJoystick* stick = nullptr;
};

TEST_F(OnScreenJoystickTest, PressingSetsTheAxesFromTheOffsetToThePadsCentre) {
    struct Case {
        const char* name;
        Vec2 at;
        Vec2 expect;
    };
    // The offset is divided by the half width of 100: (350 - 300) / 100 = 0.5. Pressing at 399
    // stays just inside the top edge at 400.
    for (const Case c : {Case{"centre", {300, 300}, {0, 0}}, Case{"half right", {350, 300}, {0.5f, 0}},
                         Case{"full up", {300, 399}, {0, 0.99f}}, Case{"down left", {250, 250}, {-0.5f, -0.5f}}}) {
        SCOPED_TRACE(c.name);
        events.pointerDown(c.at);
        EXPECT_NEAR(joystick.getAxis(Joystick::kHorizontal), c.expect.x, 1e-4f);
        EXPECT_NEAR(joystick.getAxis(Joystick::kVertical), c.expect.y, 1e-4f);
        EXPECT_NEAR(knobAt().x, c.expect.x * 100, 1e-2f);
        EXPECT_NEAR(knobAt().y, c.expect.y * 100, 1e-2f);
        // Releasing centres both the axes and the knob, so each case starts from rest.
        events.pointerUp(c.at);
        EXPECT_EQ(joystick.value(), Vec2{});
        EXPECT_EQ(knobAt(), Vec2{});
    }
}

TEST_F(OnScreenJoystickTest, DraggingPastTheRimKeepsFullDeflectionInThatDirection) {
    events.pointerDown({300, 300});
    events.pointerMove({340, 300}); // past the drag threshold
    EXPECT_NEAR(joystick.getAxis(Joystick::kHorizontal), 0.4f, 1e-4f);
    // The offset (300, 400) is 500 long and is cut to length 1, giving (0.6, 0.8). Limiting each
    // axis alone would give (1, 1) and lose the direction.
    events.pointerMove({600, 700}); // off the pad, up and right
    const Vec2 v = joystick.value();
    EXPECT_NEAR(v.length(), 1, 1e-4f);
    EXPECT_NEAR(v.y / v.x, 400.0f / 300.0f, 1e-3f);
    // The release counts although the pointer is off the pad, since the drag began on it.
    events.pointerUp({600, 700});
    EXPECT_EQ(joystick.value(), Vec2{});
}

TEST_F(OnScreenJoystickTest, SmallDeflectionsInsideTheDeadZoneReadCentred) {
    stick->deadZone = 0.2f;
    // The offset (0.1, 0.1) is about 0.14 long, below 0.2, so it reads as centred.
    events.pointerDown({310, 310});
    EXPECT_EQ(joystick.value(), Vec2{});
    events.pointerUp({310, 310});
    events.pointerDown({330, 300});
    // Beyond the dead zone the value is the plain offset, 30 / 100, and is not rescaled to start
    // from zero at its edge.
    EXPECT_NEAR(joystick.getAxis(Joystick::kHorizontal), 0.3f, 1e-4f);
}

TEST_F(OnScreenJoystickTest, HidingTheStickMidDragCentresIt) {
    events.pointerDown({350, 300});
    // Without this the test would pass even if the press had done nothing.
    ASSERT_NE(joystick.value(), Vec2{});
    // No pointerUp follows, so hiding the pad must itself centre the stick, or the animal would
    // keep walking.
    stick->gameObject().setActive(false);
    EXPECT_EQ(joystick.value(), Vec2{});
}

} // namespace
} // namespace wr
