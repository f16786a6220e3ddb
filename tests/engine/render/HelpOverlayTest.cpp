/*
 * Checks the items the help overlay returns: their texts against the shortcut table, and their
 * layout at several screen sizes. The overlay is a plain list of UI items, so no window or
 * renderer is needed.
 */
#include "engine/render/HelpOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wr {
namespace {

// Keeps the text items in order and drops the shapes.
std::vector<std::string> textsOf(const std::vector<UiItem>& items) {
    std::vector<std::string> out;
    for (const UiItem& i : items)
        if (i.kind == UiItem::Kind::Text) out.push_back(i.text);
    return out;
}

TEST(HelpOverlay, ListsSteeringEveryShortcutWithItsControlAndTheHelpKey) {
    const auto texts = textsOf(helpOverlayItems(defaultControlShortcuts(), {1280, 720}));
    // Compares whole strings, so the two spaces before the bracket count as well.
    auto has = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) != texts.end(); };
    EXPECT_TRUE(has("W A S D / arrows"));
    EXPECT_TRUE(has("Space"));
    EXPECT_TRUE(has("jump  (JumpButton)"));
    EXPECT_TRUE(has("F / Left Ctrl"));
    EXPECT_TRUE(has("Escape"));
    EXPECT_TRUE(has("pause  (PauseButton)"));
    EXPECT_TRUE(has("F1"));
}

TEST(HelpOverlay, AReboundControlIsListedUnderItsNewName) {
    auto shortcuts = defaultControlShortcuts();
    // An empty result means the rebinding worked; the table is changed in place.
    ASSERT_EQ(rebindControlShortcut(shortcuts, "jump=Hud/Jump"), "");
    const auto texts = textsOf(helpOverlayItems(shortcuts, {1280, 720}));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "jump  (Hud/Jump)"), texts.end());
}

TEST(HelpOverlay, ItDimsTheWholeScreenAndKeepsItsTextOnScreenAtAnySize) {
    // Half, double and upright screens are included, so a layout fixed for 1280x720 would not
    // pass.
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{640, 360}, Vec2{2560, 1440}, Vec2{720, 1280}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        const auto items = helpOverlayItems(defaultControlShortcuts(), screen);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].kind, UiItem::Kind::Shape);
        EXPECT_LT(items[0].color.a, 1) << "the game stays visible under it";
        for (const UiItem& i : items) {
            if (i.kind != UiItem::Kind::Text) continue;
            EXPECT_GE(i.rect.x, 0);
            EXPECT_GE(i.rect.y, 0);
            EXPECT_LE(i.rect.x + i.rect.width, screen.x);
            EXPECT_LE(i.rect.y + i.rect.height, screen.y);
            // Text may shrink to fit a small screen, but not below 10 pixels.
            EXPECT_GE(i.pixelSize, 10);
        }
    }
}

} // namespace
} // namespace wr
