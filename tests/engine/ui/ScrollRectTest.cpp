/*
 * Checks that a ScrollRect moves its content by dragging and by normalized position, and that both
 * stay within the content's hidden span. The content's anchoredPosition is the state they share:
 * it runs from 0 down to minus the hidden length on each axis, which reads as 0 to 1. Drags go
 * through the world's EventSystem as press, move and release, so hit testing and the contest with
 * buttons are covered too.
 */
#include "engine/ui/ScrollRect.h"
#include "engine/ui/EventSystem.h"

#include "UiTestScene.h"

namespace wr {
namespace {

using test::expectRectNear;

// A 200x100 viewport at (100, 100) over a 600x300 content whose bottom-left corner starts
// at the viewport's: 400 hidden across, 200 hidden up.
class ScrollRectTest : public ::testing::Test {
protected:
    test::UiScene ui;
    EventSystem& events = ui.world.module<EventSystem>();
    GameObject& canvas = ui.canvas("Canvas");
    GameObject& view = ui.panel(canvas, "View", {100, 100, 200, 100});
    GameObject& content = ui.panel(view, "Content", {0, 0, 600, 300});
    RectTransform& contentRect = *content.getComponent<RectTransform>();
    ScrollRect& scroll = view.addComponent<ScrollRect>();
    std::vector<Vec2> changes;

    void SetUp() override {
        // The content is a separate object that the component has to be pointed at before it can
        // scroll.
        scroll.content = &contentRect;
        scroll.onValueChanged.add([this](Vec2 p) { changes.push_back(p); });
    }
    void drag(Vec2 from, Vec2 to) {
        events.pointerDown(from);
        events.pointerMove(to);
        events.pointerUp(to);
    }
};

TEST_F(ScrollRectTest, NormalizedPositionIsWhereTheViewSitsOverTheContent) {
    EXPECT_EQ(scroll.normalizedPosition(), (Vec2{0, 0}));
    // 100 of the 400 hidden across is 0.25, and 200 of the 200 hidden up is 1.
    contentRect.anchoredPosition = {-100, -200};
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0.25f);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, SettingTheNormalizedPositionMovesTheContent) {
    scroll.setNormalizedPosition({0.5f, 0.25f});
    EXPECT_EQ(contentRect.anchoredPosition, (Vec2{-200, -50}));
    scroll.setVerticalNormalizedPosition(3);
    EXPECT_EQ(contentRect.anchoredPosition, (Vec2{-200, -200})) << "clamped to the top";
    scroll.setVerticalNormalizedPosition(1);
    // The first two calls moved the content. The third asks for the top, where clamping had
    // already left it.
    EXPECT_EQ(changes.size(), 2u) << "no move, no change";
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointerWithinItsSpan) {
    drag({200, 150}, {150, 130});
    EXPECT_EQ(contentRect.anchoredPosition, (Vec2{-50, -20}));
    drag({200, 150}, {250, 150});
    EXPECT_EQ(contentRect.anchoredPosition, (Vec2{0, -20})) << "the left edge stops at the viewport's";
    // The pointer travels -1100, far past the end, so the content stops at -400.
    drag({200, 150}, {-900, 150});
    EXPECT_EQ(contentRect.anchoredPosition, (Vec2{-400, -20})) << "and the right edge at its right";
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back().x, 1);
}

TEST_F(ScrollRectTest, ADisabledAxisOrAContentThatFitsDoesNotMove) {
    scroll.vertical = false;
    drag({200, 150}, {150, 100});
    EXPECT_EQ(contentRect.anchoredPosition, (Vec2{-50, 0}));
    contentRect.sizeDelta = {150, 300};
    scroll.vertical = true;
    // At 150 wide the content has nothing hidden across, so x keeps the -50 of the first drag
    // while y moves.
    drag({200, 150}, {150, 100});
    EXPECT_EQ(contentRect.anchoredPosition.x, -50) << "narrower than the view";
    EXPECT_EQ(contentRect.anchoredPosition.y, -50);
}

TEST_F(ScrollRectTest, DragsAreInThePixelsOfTheCanvas) {
    canvas.addComponent<CanvasScaler>().scaleFactor = 2;
    // Now the view covers (200, 200) to (600, 400) on screen.
    drag({300, 300}, {200, 260});
    // The pointer moved (-100, -40) pixels, which is halved into canvas units.
    EXPECT_EQ(contentRect.anchoredPosition, (Vec2{-50, -20}));
    expectRectNear(contentRect.screenRect(), {100, 160, 1200, 600});
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsInsteadOfClicking) {
    Button& item = ui.button(content, "Item", {50, 20, 100, 40});
    int clicks = 0;
    item.onClick.add([&] { ++clicks; });
    // The button spans x 150 to 250 and moves 40 left with the content, to 110 to 210. The release
    // at 160 is thus still over it, and only the drag keeps it from clicking.
    drag({200, 140}, {160, 140});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(contentRect.anchoredPosition.x, -40);
    events.pointerDown({170, 140});
    events.pointerUp({170, 140});
    EXPECT_EQ(clicks, 1) << "a tap still clicks it";
}

} // namespace
} // namespace wr
