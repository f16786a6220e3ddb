/*
 * Checks how a RectTransform turns anchors, pivot, offsets and scale into a screen rectangle, from
 * a single child in a parent up to canvases with their own scale factors. The fixture tests write
 * the public fields and read screenRect() straight after, with no layout call or frame in between.
 * The canvas tests build their own scenes to cover root, nested and absent canvases. The last test
 * moves a control between two differently scaled canvases and back, comparing the pixels covered.
 */
#include "engine/ui/RectTransform.h"
#include "engine/ui/CanvasScaler.h"

#include "UiTestScene.h"

namespace wr {
namespace {

using test::expectRectNear;

// A 400x200 parent whose bottom-left corner is at screen (100, 50).
class RectLayoutTest : public ::testing::Test {
protected:
    // Declaration order matters from here on: each object is created inside the one above it, and
    // the scene has to exist first.
    test::UiScene ui;
    GameObject& canvas = ui.canvas("Canvas");
    GameObject& parent = ui.panel(canvas, "Parent", {100, 50, 400, 200});
    GameObject& child = ui.world.createObject("Child", &parent);
    RectTransform& rect = child.addComponent<RectTransform>();
};

TEST_F(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    };
    // The size is the anchor span plus sizeDelta, and the pivot point sits at the anchor plus
    // anchoredPosition. For top-right, the anchor is the parent's corner (500, 250), the offset
    // moves the pivot to (490, 245), and taking off the full 50x20 gives (440, 225). For the
    // quarter anchors the span is 200x100 from (200, 100), moved 5 right. In the last case 400 -
    // 500 is negative, so the width stops at 0 while the height is still 200 - 10 = 190.
    const Case cases[] = {
        {"centred on the parent's centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        {"bottom-left, pivot at a corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {110, 70, 30, 40}},
        {"top-right, pivot at top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {50, 20}, {440, 225, 50, 20}},
        {"pivot moves it, not the anchor", {0, 0}, {0, 0}, {1, 0}, {0, 0}, {50, 20}, {50, 50, 50, 20}},
        {"stretched over the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        {"stretched, inset 10 and 5", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
        {"stretched, inset on the left", {0, 0}, {1, 1}, {0, 0}, {20, 0}, {-20, 0}, {120, 50, 380, 200}},
        {"across, fixed height at top", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 30}, {100, 210, 400, 30}},
        {"anchors at 1/4 and 3/4", {.25f, .25f}, {.75f, .75f}, {.5f, .5f}, {5, 0}, {0, 0}, {205, 100, 200, 100}},
        {"shrunk past nothing: no area", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-500, -10}, {100, 50, 0, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.anchoredPosition;
        rect.sizeDelta = c.sizeDelta;
        expectRectNear(rect.screenRect(), c.expected);
    }
}

TEST_F(RectLayoutTest, OwnRectangleIsInItsUnitsAroundThePivot) {
    rect.pivot = {0.25f, 1};
    rect.sizeDelta = {80, 40};
    // The pivot is the origin: the left edge is at -0.25 * 80 = -20 and the bottom at -1 * 40 =
    // -40. The parent's position plays no part.
    expectRectNear(rect.rect(), {-20, -40, 80, 40});
}

TEST_F(RectLayoutTest, LocalScaleScalesAboutThePivotAndReachesChildren) {
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {100, 50};
    child.transform().setLocalScale({2, 0.5f, 1});
    expectRectNear(rect.screenRect(), {100, 50, 200, 25});

    GameObject& grandChild = ui.panel(child, "GrandChild", {10, 10, 20, 20});
    // The child's scale applies to the offset as well as the size: 10 * 2 and 10 * 0.5 are added
    // to (100, 50), and 20x20 becomes 40x10.
    expectRectNear(grandChild.getComponent<RectTransform>()->screenRect(), {120, 55, 40, 10});

    // About the pivot: a centre pivot keeps the centre where it was.
    rect.pivot = {0.5f, 0.5f};
    // This puts the centre at (150, 75). Tripled to 300x150 around it, the rectangle reaches back
    // to (0, 0).
    rect.anchoredPosition = {50, 25};
    child.transform().setLocalScale({3, 3, 1});
    expectRectNear(rect.screenRect(), {0, 0, 300, 150});
}

TEST_F(RectLayoutTest, NegativeScaleMirrorsButStaysANormalRectangle) {
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {100, 50};
    child.transform().setLocalScale({-1, 1, 1});
    // Mirrored about the left edge at x = 100, the rectangle covers 0 to 100. The width is
    // reported as positive, with x at the smaller edge.
    expectRectNear(rect.screenRect(), {0, 50, 100, 50});
}

TEST_F(RectLayoutTest, ObjectsWithoutARectanglePassTheirParentsSpaceOn) {
    GameObject& group = ui.world.createObject("Group", &parent);
    group.transform().setLocalScale({5, 5, 1}); // not a rectangle, so not part of layout
    GameObject& inner = ui.panel(group, "Inner", {10, 10, 20, 20});
    // Inner is placed as if it were directly in Parent. Had the group's scale counted, its size
    // would be 100x100.
    expectRectNear(inner.getComponent<RectTransform>()->screenRect(), {110, 60, 20, 20});
}

TEST_F(RectLayoutTest, FollowsFieldWritesWithoutBeingTold) {
    RectTransform& parentRect = *parent.getComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    parentRect.anchoredPosition = {0, 0};
    parentRect.sizeDelta = {10, 10};
    expectRectNear(rect.screenRect(), {0, 0, 10, 10});
    // The child has already been read once at 10x10, so a result cached without noticing the
    // parent's new size would show up here.
    parentRect.sizeDelta = {30, 20};
    expectRectNear(rect.screenRect(), {0, 0, 30, 20});
}

TEST(CanvasLayout, RootCanvasCoversTheScreenInUnitsOfItsScaleFactor) {
    test::UiScene ui;
    GameObject& canvas = ui.canvas("Canvas");
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.scaleFactor = 2;
    // The canvas's own anchors and size are overridden by the screen.
    auto& canvasRect = *canvas.getComponent<RectTransform>();
    canvasRect.sizeDelta = {10, 10};
    canvasRect.anchoredPosition = {300, 300};
    expectRectNear(canvasRect.screenRect(), {0, 0, 1280, 720});
    // In its own units the canvas is 1280 / 2 by 720 / 2, measured from a pivot at its centre.
    expectRectNear(canvasRect.rect(), {-320, -180, 640, 360});

    GameObject& panel = ui.panel(canvas, "Panel", {10, 20, 100, 50});
    expectRectNear(panel.getComponent<RectTransform>()->screenRect(), {20, 40, 200, 100});
}

TEST(CanvasLayout, ANestedCanvasIsLaidOutAsAnOrdinaryRectangle) {
    test::UiScene ui;
    GameObject& outer = ui.canvas("Outer");
    outer.addComponent<CanvasScaler>().scaleFactor = 2;
    GameObject& inner = ui.panel(outer, "Inner", {10, 10, 100, 100});
    // The added Canvas must neither stretch Inner over the screen nor drop the outer factor of 2.
    // Leaf therefore starts at (10 + 5) * 2 = 30.
    inner.addComponent<Canvas>();
    GameObject& leaf = ui.panel(inner, "Leaf", {5, 5, 10, 10});
    expectRectNear(inner.getComponent<RectTransform>()->screenRect(), {20, 20, 200, 200});
    expectRectNear(leaf.getComponent<RectTransform>()->screenRect(), {30, 30, 20, 20});
}

TEST(CanvasLayout, OutsideAnyCanvasTheScreenIsTheParent) {
    test::UiScene ui;
    GameObject& loose = ui.world.createObject("Loose");
    test::UiScene::placeAt(loose, {10, 20, 30, 40});
    // With no canvas above it there is no scale factor, so units equal pixels.
    expectRectNear(loose.getComponent<RectTransform>()->screenRect(), {10, 20, 30, 40});
}

TEST(KeepingScreenRect, ReparentingKeepsThePixelsCovered) {
    struct Case {
        const char* what;
        Rect target;
        Vec2 targetAnchorMin, targetAnchorMax;
        Vec3 targetScale;
        float canvasScale;
    };
    // Each case makes the new parent differ in one way: its position, its own scale, anchors that
    // stretch it, or its canvas's scale factor. The stretched target has no size of its own and
    // covers 1024x432 from (128, 144).
    const Case cases[] = {
        {"plain rectangle elsewhere", {500, 300, 200, 100}, {0, 0}, {0, 0}, {1, 1, 1}, 1},
        {"scaled target", {500, 300, 200, 100}, {0, 0}, {0, 0}, {2, 0.5f, 1}, 1},
        {"stretched target", {0, 0, 0, 0}, {0.1f, 0.2f}, {0.9f, 0.8f}, {1, 1, 1}, 1},
        {"target on a canvas of another scale", {40, 30, 100, 100}, {0, 0}, {0, 0}, {1, 1, 1}, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiScene ui;
        GameObject& home = ui.canvas("Home");
        home.addComponent<CanvasScaler>().scaleFactor = 1.25f;
        GameObject& holder = ui.panel(home, "Holder", {100, 100, 300, 200});
        GameObject& control = ui.panel(holder, "Control", {0, 0, 0, 0});
        auto& rect = *control.getComponent<RectTransform>();
        // Anchors apart across and together in height mix both ways of sizing: the width is half
        // of 300 plus 12, so 162 units, and the height is 40. Scaled by 1.5 and by the canvas's
        // 1.25, that is 303.75x75 pixels.
        rect.anchorMin = {0.25f, 0.5f};
        rect.anchorMax = {0.75f, 0.5f};
        rect.pivot = {0.3f, 0.6f};
        rect.anchoredPosition = {7, -9};
        rect.sizeDelta = {12, 40};
        control.transform().setLocalScale({1.5f, 1.5f, 1});

        GameObject& away = ui.canvas("Away", 1);
        away.addComponent<CanvasScaler>().scaleFactor = c.canvasScale;
        GameObject& target = ui.panel(away, "Target", c.target);
        auto& targetRect = *target.getComponent<RectTransform>();
        targetRect.anchorMin = c.targetAnchorMin;
        targetRect.anchorMax = c.targetAnchorMax;
        target.transform().setLocalScale(c.targetScale);

        // Taken before the move, since screenRect() is worked out from the current parent.
        const Rect before = rect.screenRect();
        rect.setParentKeepingScreenRect(&target);
        EXPECT_EQ(control.parent(), &target);
        expectRectNear(rect.screenRect(), before);
        EXPECT_EQ(rect.anchorMin, (Vec2{0.25f, 0.5f})) << "anchors and pivot are kept";
        EXPECT_EQ(rect.pivot, (Vec2{0.3f, 0.6f}));

        rect.setParentKeepingScreenRect(&holder);
        expectRectNear(rect.screenRect(), before);
        // Whatever the first move did to the local scale has to be undone by the second. The
        // tolerance leaves room for float rounding over the two moves.
        EXPECT_NEAR(control.transform().localScale().x, 1.5f, 1e-4f) << "back home, back to its own scale";
    }
}

} // namespace
} // namespace wr
