/*
 * Checks what one frame does to a content rectangle and its parent: the content's y goes to 0
 * while its x stays, and the parent's anchors stretch from 0 to 1. The other two tests take away
 * the parent's rectangle and then the content's own. Without its own rectangle the component logs
 * a line naming the object's path and leaves the parent as it was.
 */
#include "game/ui/layout/ScrollViewContentAdjuster.h"

#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace wr {
namespace {

TEST(ScrollViewContentAdjuster, ContentStartsAtTheTopAndTheViewportCoversTheScrollView) {
    World world;
    GameObject& scrollView = world.createObject("ScrollView");
    auto& viewRect = scrollView.addComponent<RectTransform>();
    viewRect.anchorMin = viewRect.anchorMax = {0.5f, 0.5f};
    GameObject& viewport = world.createObject("Viewport", &scrollView);
    auto& viewportRect = viewport.addComponent<RectTransform>();
    // Each of the four anchor values differs from its expected 0 or 1, so every check below can
    // fail by itself.
    viewportRect.anchorMin = {0.2f, 0.3f};
    viewportRect.anchorMax = {0.4f, 0.6f};
    GameObject& content = world.createObject("Content", &viewport);
    auto& contentRect = content.addComponent<RectTransform>();
    // The x of 15 must survive, which a reset of the whole position would break.
    contentRect.anchoredPosition = {15, -340};
    auto& adjuster = content.addComponent<ScrollViewContentAdjuster>();
    world.frame(0.02);

    EXPECT_EQ(adjuster.rect.get(), &contentRect);
    EXPECT_EQ(contentRect.anchoredPosition.x, 15);
    EXPECT_EQ(contentRect.anchoredPosition.y, 0);
    EXPECT_EQ(viewportRect.anchorMin.x, 0);
    EXPECT_EQ(viewportRect.anchorMin.y, 0);
    EXPECT_EQ(viewportRect.anchorMax.x, 1);
    EXPECT_EQ(viewportRect.anchorMax.y, 1);
    EXPECT_EQ(viewRect.anchorMin.x, 0.5f) << "only the direct parent is stretched";
}

TEST(ScrollViewContentAdjuster, WithoutAParentRectangleOnlyTheContentMoves) {
    World world;
    // The parent has no RectTransform, so there is nothing to stretch.
    GameObject& content = world.createObject("Content", &world.createObject("Plain"));
    auto& contentRect = content.addComponent<RectTransform>();
    contentRect.anchoredPosition = {0, -50};
    content.addComponent<ScrollViewContentAdjuster>();
    world.frame(0.02);
    EXPECT_EQ(contentRect.anchoredPosition.y, 0);
}

TEST(ScrollViewContentAdjuster, WithoutItsOwnRectangleItReportsAndChangesNothing) {
    World world;
    const test::LogCapture logged(world);
    GameObject& viewport = world.createObject("Viewport");
    auto& viewportRect = viewport.addComponent<RectTransform>();
    world.createObject("Content", &viewport).addComponent<ScrollViewContentAdjuster>();
    world.frame(0.02);
    // A second frame would bring a second line if the report were repeated.
    world.frame(0.02);
    EXPECT_EQ(viewportRect.anchorMin.x, 0.5f);
    // ASSERT, since lines[0] is read next.
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_NE(logged.lines[0].find("Viewport/Content"), std::string::npos) << logged.lines[0];
}

} // namespace
} // namespace wr
