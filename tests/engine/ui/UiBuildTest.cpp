/*
 * Checks that createPanel makes a named, tinted child whose centre lies at an offset from a chosen
 * anchor point of its parent. Expected rectangles are in screen pixels, first for panels directly
 * on the canvas and then for one inside another panel.
 */
#include "engine/ui/UiBuild.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectTransform.h"

#include "UiTestScene.h"

namespace wr {
namespace {

using test::expectRectNear;

// On an unscaled 1280x720 canvas, so a panel's screen rectangle reads in canvas units.
class UiBuildTest : public ::testing::Test {
protected:
    test::UiScene ui;
    GameObject& canvas = ui.canvas("Canvas");
};

TEST_F(UiBuildTest, APanelSitsAtItsAnchorOfTheParentFilledWithItsColour) {
    struct Case {
        const char* what;
        Vec2 anchor, position, size;
        Rect expected;
    };
    // The lower left corner is the anchor point plus the position minus half the size. Centred:
    // (640, 360) + (0, 20) - (450, 220) = (190, 160).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0, 20}, {900, 440}, {190, 160, 900, 440}},
        {"hung from the top edge", {0.5f, 1}, {0, -90}, {120, 120}, {580, 570, 120, 120}},
        {"off the bottom-left corner", {0, 0}, {180, 180}, {240, 240}, {60, 60, 240, 240}},
    };
    const Color tint{0.95f, 0.75f, 0.2f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& panel = createPanel(ui.world, canvas, "Panel", c.anchor, c.position, c.size, tint);
        EXPECT_EQ(panel.parent(), &canvas);
        EXPECT_EQ(panel.name, "Panel");
        expectRectNear(placementOf(panel).screenRect(), c.expected);
        auto* image = panel.getComponent<Image>();
        // Stops the test before the colour is read through a null pointer.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->color, tint);
    }
}

TEST_F(UiBuildTest, APanelInsideAPanelIsPlacedInItsParentNotTheCanvas) {
    GameObject& frame = createPanel(ui.world, canvas, "Frame", {0.5f, 0.5f}, {0, 0}, {640, 420}, Color::black());
    GameObject& title = createPanel(ui.world, frame, "Title", {0.5f, 1}, {0, -45}, {600, 60}, Color::clear());
    EXPECT_EQ(title.parent(), &frame);
    // The frame's top centre is (640, 570). Going down 45 and taking off half of 600x60 gives
    // (340, 495).
    expectRectNear(placementOf(title).screenRect(), {340, 495, 600, 60});
}

} // namespace
} // namespace wr
