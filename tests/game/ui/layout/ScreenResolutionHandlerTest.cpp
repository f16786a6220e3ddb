/*
 * Tests the handler that chooses how canvases scale, by width or by height, from the screen's
 * aspect ratio and the rotations it allows. Adding the component is enough to make it set the
 * scalers present in the world, so the tests prepare screen and canvases first and create the
 * handler last. A later change of screen is applied by calling setCanvasScalers again.
 */
#include "game/ui/layout/ScreenResolutionHandler.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

// The four flags stand for portrait, portrait upside down, landscape left and landscape right, in
// that order.
constexpr ScreenRotations kLandscapeOnly{false, false, true, true};
constexpr ScreenRotations kLandscapeRightOnly{false, false, false, true};
constexpr ScreenRotations kPortraitOnly{true, true, false, false};
constexpr ScreenRotations kUpsideDownOnly{false, true, false, false};
constexpr ScreenRotations kEverything{true, true, true, true};
constexpr ScreenRotations kNothing{};

void allow(Screen& screen, ScreenRotations r) {
    screen.autorotateToPortrait = r.portrait;
    screen.autorotateToPortraitUpsideDown = r.portraitUpsideDown;
    screen.autorotateToLandscapeLeft = r.landscapeLeft;
    screen.autorotateToLandscapeRight = r.landscapeRight;
}

// A screen size with its allowed rotations, and the match value the scaler should end up with.
struct Case {
    int width, height;
    ScreenRotations allowed;
    float expected;
};

TEST(ScreenResolutionHandler, MatchFollowsTheAspectRatioAndTheAllowedRotations) {
    // The two limits treat equality differently: landscape needs a ratio above 1.35, so 1350x1000
    // gives 0, while portrait accepts 0.69 itself, so 690x1000 gives 1. Where both kinds are
    // allowed the portrait limit is used, and with no rotation allowed the result is 0.
    const Case cases[] = {
        {1920, 1080, kLandscapeOnly, 1}, // 1.78
        {1280, 1024, kLandscapeOnly, 0}, // 1.25
        {1350, 1000, kLandscapeOnly, 0}, // exactly 1.35 is not wider
        {1351, 1000, kLandscapeOnly, 1},      {1920, 1080, kLandscapeRightOnly, 1},
        {1280, 1024, kLandscapeRightOnly, 0}, {1080, 1920, kPortraitOnly, 0}, // 0.56
        {1536, 2048, kPortraitOnly, 1},                                       // 0.75
        {690, 1000, kPortraitOnly, 1},                                        // exactly 0.69 is wide enough
        {689, 1000, kPortraitOnly, 0},        {1536, 2048, kUpsideDownOnly, 1},
        {1920, 1080, kEverything, 1}, // the portrait rule decides: 1.78 >= 0.69
        {1080, 1920, kEverything, 0},         {1920, 1080, kNothing, 0},
    };
    for (const Case& c : cases) {
        World world;
        Screen& screen = world.module<Screen>();
        screen.setSize(c.width, c.height);
        allow(screen, c.allowed);
        auto& scaler = world.createObject("Canvas").addComponent<CanvasScaler>();
        // Half is neither of the possible results, so a scaler that the handler missed fails the
        // check.
        scaler.matchWidthOrHeight = 0.5f;
        world.createObject("Handler").addComponent<ScreenResolutionHandler>();
        EXPECT_EQ(scaler.matchWidthOrHeight, c.expected) << c.width << "x" << c.height;
    }
}

TEST(ScreenResolutionHandler, PublishesItselfAndScalesEveryCanvasOfTheSceneInactiveOnesToo) {
    World world;
    // The rotation flags are left at their defaults here. A ratio of 1.78 passes both limits, so 1
    // is expected under the landscape and the portrait rule alike.
    world.module<Screen>().setSize(1920, 1080);
    world.registerScene("Menu", [](World& w) {
        auto& shown = w.createObject("Shown").addComponent<CanvasScaler>();
        GameObject& hiddenPanel = w.createObject("Hidden");
        auto& hidden = w.createObject("Canvas", &hiddenPanel).addComponent<CanvasScaler>();
        // Only the parent is switched off; the canvas below it is inactive through the hierarchy,
        // and the handler must reach it all the same.
        hiddenPanel.setActive(false);
        shown.matchWidthOrHeight = hidden.matchWidthOrHeight = 0.5f;
        w.createObject("Handler").addComponent<ScreenResolutionHandler>();
    });
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    ASSERT_TRUE(ScreenResolutionHandler::Instance);
    // The argument true includes inactive objects; without it the hidden canvas would drop out of
    // the check unnoticed.
    for (CanvasScaler* scaler : world.findObjectsOfType<CanvasScaler>(true))
        EXPECT_EQ(scaler->matchWidthOrHeight, 1) << scaler->gameObject().name;
}

TEST(ScreenResolutionHandler, SetCanvasScalersReadsTheScreenAnew) {
    World world;
    Screen& screen = world.module<Screen>();
    allow(screen, kPortraitOnly);
    screen.setSize(1080, 1920);
    auto& scaler = world.createObject("Canvas").addComponent<CanvasScaler>();
    auto& handler = world.createObject("Handler").addComponent<ScreenResolutionHandler>();
    // Confirms the starting point: 1080 by 1920 is about 0.56, below 0.69. The new size gives
    // 0.75, so the same handler must now turn 0 into 1, which a ratio remembered from its creation
    // would not do.
    ASSERT_EQ(scaler.matchWidthOrHeight, 0);
    screen.setSize(1536, 2048);
    handler.setCanvasScalers();
    EXPECT_EQ(scaler.matchWidthOrHeight, 1);
}

} // namespace
} // namespace wr
