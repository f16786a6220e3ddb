#include "game/control/NarrowLift.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiBuild.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

// A weapon button laid out for 1280 by 720, lifted over the bars on a narrower screen and
// over the joystick on an upright one.
TEST(NarrowLift, AControlRisesByTheStepsTheScreenIsNarrowerThanAndComesBackDown) {
    World world;
    GameObject& canvas = createScreenCanvas(world, "Canvas", 0.5f);
    GameObject& button = world.createObject("Weapon", &canvas);
    RectTransform& rect = placeRect(button, {1, 0}, {-385, 140}, {110, 110});
    button.addComponent<NarrowLift>().steps = {{1270, 110}, {760, 310}};
    struct Case {
        int width, height;
        float y;
    } cases[] = {
        {1280, 720, 140},  // as laid out
        {800, 600, 250},   // 1108 units wide: over the bars
        {405, 720, 450},   // 720 units wide: over the joystick too
        {1920, 1080, 140}, // wide again: back where it was
        {1280, 800, 250},  // 16:10 is 1214 units wide
    };
    for (const Case& c : cases) {
        world.module<Screen>().setSize(c.width, c.height);
        test::runFrames(world, 1);
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, c.y) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(rect.anchoredPosition.x, -385) << c.width << " x " << c.height;
    }
}

} // namespace
} // namespace wr
