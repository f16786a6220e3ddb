/*
 * Checks how a canvas scale factor follows from the screen size and the scaler settings, and how
 * the screen itself accepts or refuses sizes. The scaler tests share a fixture with one canvas and
 * a 100x100 box, so a factor can be checked both as a number and as the pixels the box covers.
 * They change settings or screen size and then simply read the factor, with no update call in
 * between. Bad input has to leave a usable value behind, a factor of 1 or the previous size, plus
 * a line in the scene's log.
 */
#include "engine/ui/CanvasScaler.h"

#include "UiTestScene.h"

namespace wr {
namespace {

using test::expectRectNear;

class CanvasScalerTest : public ::testing::Test {
protected:
    test::UiScene ui;
    // Members are initialised in declaration order, and each one here uses those above it, so they
    // cannot be reordered freely.
    GameObject& canvasObject = ui.canvas("Canvas");
    Canvas& canvas = *canvasObject.getComponent<Canvas>();
    CanvasScaler& scaler = canvasObject.addComponent<CanvasScaler>();
    // 100x100 reference units at the canvas's bottom-left corner.
    RectTransform& box = *ui.panel(canvasObject, "Box", {0, 0, 100, 100}).getComponent<RectTransform>();

    void SetUp() override {
        // With this reference the width ratio is width/800 and the height ratio is height/600.
        scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {800, 600};
    }
};

// Against 800x600: the width ratio, the height ratio, and at 0.5 their geometric mean, which
// is what blending on a log scale gives (an arithmetic blend would give 1.5 for 1600x600).
TEST_F(CanvasScalerTest, ScaleWithScreenSizeBlendsWidthAndHeightRatiosOnALogScale) {
    struct Case {
        int width, height;
        float match, expected;
    };
    // clang-format off
    const Case cases[] = {
        {1600, 600, 0, 2},     {1600, 600, 0.5f, 1.41421f},   {1600, 600, 1, 1},
        {800, 1200, 0, 1},     {800, 1200, 0.5f, 1.41421f},   {800, 1200, 1, 2},
        {1920, 1080, 0, 2.4f}, {1920, 1080, 0.5f, 2.07846f},  {1920, 1080, 1, 1.8f},
        {1280, 720, 0, 1.6f},  {1280, 720, 0.5f, 1.38564f},   {1280, 720, 1, 1.2f},
        {800, 600, 0.3f, 1},   {1920, 1080, 1.5f, 1.8f} /* match past 1 counts as 1 */,
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        ui.screen.setSize(c.width, c.height);
        scaler.matchWidthOrHeight = c.match;
        // At match 0.5, 1920x1080 has ratios 2.4 and 1.8, and the square root of their product
        // 4.32 is 2.07846. The expected values are rounded, hence the tolerance.
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f);
        // The factor reaches layout: the box covers 100 units of pixels each.
        const float side = 100 * c.expected;
        expectRectNear(box.screenRect(), {0, 0, side, side}, 1e-2f);
    }
}

TEST_F(CanvasScalerTest, AScreenSizeChangeIsFollowedAtOnce) {
    int changes = 0;
    ui.screen.sizeChanged.add([&] { ++changes; });
    // A new screen is 1280x720, so this counts as the first change and 1600x1200 as the second.
    ui.screen.setSize(800, 600);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1);
    ui.screen.setSize(1600, 1200);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2);
    expectRectNear(box.screenRect(), {0, 0, 200, 200});
    ui.screen.setSize(1600, 1200);
    EXPECT_EQ(changes, 2) << "setting the same size is not a change";
}

TEST_F(CanvasScalerTest, ConstantPixelSizeUsesItsOwnFactor) {
    scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 3;
    ui.screen.setSize(1920, 1080);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 3);
}

TEST_F(CanvasScalerTest, ADisabledScalerLeavesTheCanvasAtScaleOne) {
    ui.screen.setSize(1600, 1200);
    // Enabled, the scaler would give 2 at this size (1600/800 and 1200/600), so a result of 1
    // shows that it no longer acts.
    scaler.setEnabled(false);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1);
}

TEST_F(CanvasScalerTest, BadSettingsAreLoggedOnceAndScaleOne) {
    struct Case {
        ScaleMode mode;
        float factor;
        Vec2 reference;
        const char* logged;
    };
    // Each row spoils only the setting its own mode reads and keeps the other one valid.
    const Case cases[] = {
        {ScaleMode::ScaleWithScreenSize, 1, {0, 600}, "reference resolution 0x600 has no area"},
        {ScaleMode::ConstantPixelSize, 0, {800, 600}, "scale factor 0 is not positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // A new scene for each row starts with an empty log, so the count below belongs to this
        // row alone.
        test::UiScene fresh;
        GameObject& o = fresh.canvas("Canvas");
        auto& bad = o.addComponent<CanvasScaler>();
        bad.uiScaleMode = c.mode;
        bad.scaleFactor = c.factor;
        bad.referenceResolution = c.reference;
        const Canvas& target = *o.getComponent<Canvas>();
        EXPECT_FLOAT_EQ(target.scaleFactor(), 1);
        // The second read must give the same factor without logging again.
        EXPECT_FLOAT_EQ(target.scaleFactor(), 1);
        ASSERT_EQ(fresh.logged.lines.size(), 1u);
        EXPECT_NE(fresh.logged.lines[0].find("CanvasScaler Canvas"), std::string::npos) << fresh.logged.lines[0];
        EXPECT_NE(fresh.logged.lines[0].find(c.logged), std::string::npos) << fresh.logged.lines[0];
    }
}

TEST(ScreenTest, DefaultsToALandscape1280By720) {
    World world;
    const Screen& screen = world.module<Screen>();
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 720);
    EXPECT_TRUE(screen.autorotateToLandscapeLeft);
    EXPECT_FALSE(screen.autorotateToPortrait);
}

TEST(ScreenTest, ASizeWithoutAreaIsRefusedAndLogged) {
    test::UiScene ui;
    int changes = 0;
    ui.screen.sizeChanged.add([&] { ++changes; });
    // One row has a zero width and the other a negative height; after each, both old dimensions
    // must still stand.
    for (auto [w, h] : {std::pair{0, 720}, std::pair{1280, -1}}) {
        ui.screen.setSize(w, h);
        EXPECT_EQ(ui.screen.width(), 1280);
        EXPECT_EQ(ui.screen.height(), 720);
    }
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(ui.logged.lines.size(), 2u);
    EXPECT_EQ(ui.logged.lines[0], "Screen size ignored: 0x720");
}

} // namespace
} // namespace wr
