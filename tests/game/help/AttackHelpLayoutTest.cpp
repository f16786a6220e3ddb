/*
 * Checks where the attack help line is placed for a given canvas width, first as a plain
 * calculation and then through the component on a live canvas. On wide canvases the line must fit
 * between the space reserved on the left and on the right; on narrow ones it drops to a lower
 * position and needs only to stay on screen.
 */
#include "game/help/AttackHelpLayout.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiBuild.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using L = AttackHelpLayout;

// Canvas widths of the screens the game meets (1280 x 720 reference, half width, half height).
struct Case {
    const char* screen;
    // In canvas units, not pixels. Width and height weigh equally, so the scale is the root of
    // both ratios: 405 x 720 gives sqrt(405 / 1280 * 1) = 0.5625, and 405 / 0.5625 = 720.
    float canvasWidth;
    bool dropped;
};
constexpr Case kCases[] = {
    {"1280 x 720", 1280, false}, {"1920 x 1080", 1280, false}, {"1280 x 800", 1214, false}, {"800 x 600", 1108, false},
    {"405 x 720", 720, true},    {"360 x 800", 636, true},     {"tiny", 30, true},
};

TEST(AttackHelpLayout, TheLineNeverCoversTheHealthBarOrThePauseButtonAndStaysOnScreen) {
    for (const Case& c : kCases) {
        const AttackHelpPlace p = attackHelpPlace(c.canvasWidth);
        // The position counts from the middle of the canvas, so half the width is added to get
        // edges measured from the left.
        const float half = c.canvasWidth * 0.5f;
        const float left = half + p.position.x - p.size.x * 0.5f;
        const float right = half + p.position.x + p.size.x * 0.5f;
        EXPECT_GE(left, 0) << c.screen;
        EXPECT_LE(right, c.canvasWidth) << c.screen;
        EXPECT_GE(p.size.x, 0) << c.screen;
        EXPECT_EQ(p.position.y == L::kDroppedY, c.dropped) << c.screen;
        // The reserved margins and the least width hold only for a line at the top.
        if (c.dropped) continue;
        EXPECT_GE(left, L::kLeftReserve) << c.screen << ": under the health bar";
        EXPECT_LE(right, c.canvasWidth - L::kRightReserve) << c.screen << ": under the pause button";
        EXPECT_GE(p.size.x, L::kNarrowest) << c.screen;
    }
    EXPECT_EQ(attackHelpPlace(1280).position.x, 0) << "centred where it fits";
    EXPECT_EQ(attackHelpPlace(1280).size.x, L::kWidth);
}

TEST(AttackHelpLayout, TheBoxFollowsTheScreenAsItTurnsUprightAndBack) {
    World world;
    GameObject& canvas = createScreenCanvas(world, "HelpCanvas", 0.5f);
    GameObject& box = world.createObject("AttackHelp", &canvas);
    RectTransform& rect = placeRect(box, {0.5f, 1}, {0, L::kTopY}, {L::kWidth, L::kHeight});
    box.addComponent<AttackHelpLayout>();
    // The third step repeats the first, to show that the drop is undone and not kept.
    const struct {
        int width, height;
        float y;
    } steps[] = {{1280, 720, L::kTopY}, {405, 720, L::kDroppedY}, {1280, 720, L::kTopY}};
    for (const auto& s : steps) {
        world.module<Screen>().setSize(s.width, s.height);
        test::runFrames(world, 1);
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, s.y) << s.width << " x " << s.height;
        EXPECT_LE(rect.sizeDelta.x, L::kWidth);
    }
}

} // namespace
} // namespace wr
