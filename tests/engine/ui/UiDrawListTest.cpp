/*
 * Checks the flat list of shapes and texts that buildUiDrawList makes from a world's canvases.
 * Small helpers create pinned images and texts, and the tests then inspect the order, geometry,
 * colour, sprite region and pixel size of the items returned. The list is built anew on each call,
 * so a test can change a component and simply ask again. Two geometry helpers reduce triangles to
 * bounds and area, which keeps the tests independent of how a shape is split up. The last test
 * covers placeText, which needs no world.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wr {
namespace {

// A 1280x720 screen with one canvas; rectangles are pinned by their bottom-left corner, so
// without a scaler they read as screen pixels.
class UiDrawListTest : public ::testing::Test {
protected:
    // The world must be declared before the canvas, whose initializer calls makeCanvas() and uses
    // it.
    World world;
    GameObject& canvas = makeCanvas();

    GameObject& makeCanvas() {
        // The root canvas takes its rectangle from the screen, so the size is fixed here rather
        // than left to a default.
        world.module<Screen>().setSize(1280, 720);
        GameObject& o = world.createObject("Canvas");
        o.addComponent<Canvas>();
        o.addComponent<RectTransform>();
        return o;
    }

    GameObject& node(GameObject& parent, const std::string& name, Rect r) {
        GameObject& o = world.createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        // With anchors and pivot all at the parent's corner, position and size are exactly the
        // numbers of r in the parent's units.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        return o;
    }
    Image& image(GameObject& parent, const std::string& name, Rect r) {
        return node(parent, name, r).addComponent<Image>();
    }
    Text& text(GameObject& parent, const std::string& name, Rect r, const std::string& s, int size) {
        auto& t = node(parent, name, r).addComponent<Text>();
        t.text = s;
        t.fontSize = size;
        return t;
    }

    // The pressed object is passed in rather than read from an event system, so a test can show
    // the pressed state without pointer input.
    std::vector<UiItem> items(const GameObject* pressed = nullptr) { return buildUiDrawList(world, pressed); }
};

Rect boundsOf(const std::vector<UiVertex>& vs) {
    // The limits start inside out so that the first vertex replaces all four. With no vertices
    // they stay that way and the size comes out negative, which no expected rectangle matches.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const UiVertex& v : vs) {
        x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The triangles' summed area: for a fan, how much of the rectangle it covers.
float area(const std::vector<UiVertex>& vs) {
    float sum = 0;
    // Three vertices in a row make one triangle. Writing the limit as i + 2 < size also covers an
    // empty list, where size - 2 would wrap around.
    for (std::size_t i = 0; i + 2 < vs.size(); i += 3) {
        const Vec2 a = vs[i].position, b = vs[i + 1].position, c = vs[i + 2].position;
        // Half the absolute cross product of two edges, so the winding does not matter.
        // Overlapping triangles would count twice and show as too large an area.
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

TEST_F(UiDrawListTest, ItemsFollowDrawingOrderWithTheirRectanglesAndColours) {
    Image& back = image(canvas, "Back", {0, 0, 400, 100});
    back.color = {1, 0, 0, 1};
    text(back.gameObject(), "Label", {10, 20, 200, 50}, "Hello", 20).color = {0, 1, 0, 1};
    image(canvas, "Front", {100, 0, 50, 50}).color = {0, 0, 1, 0.5f};

    // A parent comes before its child and siblings keep their order of creation, so the label is
    // drawn over Back, and Front over both.
    const auto list = items();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kind, UiItem::Kind::Shape);
    EXPECT_EQ(boundsOf(list[0].triangles), (Rect{0, 0, 400, 100}));
    EXPECT_EQ(list[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(list[1].kind, UiItem::Kind::Text);
    EXPECT_EQ(list[1].text, "Hello");
    EXPECT_EQ(list[1].rect, (Rect{10, 20, 200, 50}));
    EXPECT_EQ(list[1].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(list[2].color, (Color{0, 0, 1, 0.5f}));
    // An image without a sprite is still drawn, as plain colour.
    EXPECT_EQ(list[2].texture, nullptr);
}

// Five of the six elements are left out, each for its own reason: zero alpha, empty text, a
// disabled component, an inactive object and a fill of nothing. Only Seen remains.
TEST_F(UiDrawListTest, WhatCannotBeSeenIsLeftOut) {
    image(canvas, "Clear", {0, 0, 10, 10}).color = {1, 1, 1, 0};
    text(canvas, "Empty", {0, 0, 10, 10}, "", 14);
    image(canvas, "Off", {0, 0, 10, 10}).setEnabled(false);
    image(canvas, "Hidden", {0, 0, 10, 10}).gameObject().setActive(false);
    Image& empty = image(canvas, "Drained", {0, 0, 10, 10});
    empty.imageType = ImageType::Filled;
    empty.setFillAmount(0);
    image(canvas, "Seen", {0, 0, 10, 10});
    ASSERT_EQ(items().size(), 1u);
}

TEST_F(UiDrawListTest, ImagesShowTheOverrideSpriteAndItsRegion) {
    auto sheet = std::make_shared<Texture>(Texture{"sheet", "ui/sheet.png", 256, 128});
    auto walk = std::make_shared<Sprite>(Sprite{"walk", sheet, 0, 0, 64, 64, {0.5f, 0.5f}});
    auto run = std::make_shared<Sprite>(Sprite{"run", sheet, 64, 32, 64, 64, {0.5f, 0.5f}});
    // A region of zero width and height stands for the whole texture, which the draw list reports
    // as no region at all.
    auto whole = std::make_shared<Sprite>(Sprite{"whole", sheet, 0, 0, 0, 0, {0.5f, 0.5f}});
    struct Case {
        const char* what;
        std::shared_ptr<const Sprite> sprite, overrideSprite;
        std::optional<Rect> region;
    };
    const Case cases[] = {
        {"the sprite's region", walk, nullptr, Rect{0, 0, 64, 64}},
        {"the override wins", walk, run, Rect{64, 32, 64, 64}},
        {"an empty region is the whole texture", whole, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image& img = image(canvas, c.what, {0, 0, 100, 100});
        img.sprite = c.sprite;
        img.overrideSprite = c.overrideSprite;
        const auto list = items();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].texture, sheet);
        EXPECT_EQ(list[0].spriteRegion, c.region);
        // Removed at once, because the next case expects its own image to be the only item.
        world.destroyImmediate(img.gameObject());
    }
}

TEST_F(UiDrawListTest, FilledImagesDrawTheirShareFromTheFillOrigin) {
    struct Case {
        const char* what;
        FillMethod method;
        float amount;
        Rect expectedBounds;
        float expectedArea;
    };
    // The full rectangle is 200x100, so 20000 in area. A quarter across is 50 * 100 = 5000. A
    // radial quarter from the top covers the upper right quadrant, 100x50 from (100, 50). Three
    // quarters already touch all four sides, so there the bounds equal those of a full image and
    // only the area of 15000 tells them apart.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0.25f, {0, 0, 50, 100}, 5000},
        {"vertical from the bottom", FillMethod::Vertical, 0.6f, {0, 0, 200, 60}, 12000},
        {"radial, a quarter clockwise from the top", FillMethod::Radial360, 0.25f, {100, 50, 100, 50}, 5000},
        {"radial, three quarters", FillMethod::Radial360, 0.75f, {0, 0, 200, 100}, 15000},
        {"radial, full", FillMethod::Radial360, 1.0f, {0, 0, 200, 100}, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image& img = image(canvas, c.what, {0, 0, 200, 100});
        img.imageType = ImageType::Filled;
        img.fillMethod = c.method;
        img.setFillAmount(c.amount);
        const auto list = items();
        ASSERT_EQ(list.size(), 1u);
        const Rect b = boundsOf(list[0].triangles);
        EXPECT_NEAR(b.x, c.expectedBounds.x, 1e-3f);
        EXPECT_NEAR(b.y, c.expectedBounds.y, 1e-3f);
        EXPECT_NEAR(b.width, c.expectedBounds.width, 1e-3f);
        EXPECT_NEAR(b.height, c.expectedBounds.height, 1e-3f);
        EXPECT_NEAR(area(list[0].triangles), c.expectedArea, 1);
        world.destroyImmediate(img.gameObject());
    }
}

TEST_F(UiDrawListTest, FillKeepsTheTextureUnstretched) {
    Image& img = image(canvas, "Bar", {0, 0, 200, 100});
    img.imageType = ImageType::Filled;
    img.setFillAmount(0.5f);
    const auto list = items();
    ASSERT_EQ(list.size(), 1u);
    float maxU = 0;
    for (const UiVertex& v : list[0].triangles) maxU = std::max(maxU, v.uv.x);
    // Half the width shows half the texture. A u of 1 here would mean the whole picture was
    // squeezed into the filled part.
    EXPECT_FLOAT_EQ(maxU, 0.5f);
}

TEST_F(UiDrawListTest, ControlsTintTheirTargetGraphicByState) {
    Image& face = image(canvas, "Button", {0, 0, 100, 50});
    // Red differs from the other channels so that the test can tell multiplying by the state's
    // tint from replacing the colour: pressed gives 0.5 * 0.78 = 0.39.
    face.color = {0.5f, 1, 1, 1};
    auto& button = face.gameObject().addComponent<Button>();
    button.targetGraphic = &face;
    struct Case {
        const char* what;
        std::function<void()> set;
        bool pressed;
        Color expected;
    };
    const Case cases[] = {
        {"normal", [&] {}, false, {0.5f, 1, 1, 1}},
        {"pressed", [&] {}, true, {0.5f * 0.78f, 0.78f, 0.78f, 1}},
        {"not interactable", [&] { button.interactable = false; }, false, {0.5f * 0.78f, 0.78f, 0.78f, 0.5f}},
        {"not interactable wins over pressed",
         [&] { button.interactable = false; },
         true,
         {0.5f * 0.78f, 0.78f, 0.78f, 0.5f}},
        {"a disabled button cannot act either",
         [&] { button.setEnabled(false); },
         false,
         {0.5f * 0.78f, 0.78f, 0.78f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one button, so what an earlier case switched off is restored before the
        // next one's change.
        button.interactable = true;
        button.setEnabled(true);
        c.set();
        const auto list = items(c.pressed ? &face.gameObject() : nullptr);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_NEAR(list[0].color.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(list[0].color.g, c.expected.g, 1e-5f);
        EXPECT_NEAR(list[0].color.a, c.expected.a, 1e-5f);
    }
}

TEST_F(UiDrawListTest, ATogglesCheckmarkShowsOnlyWhileItIsOn) {
    Image& box = image(canvas, "Toggle", {0, 0, 40, 40});
    Image& check = image(box.gameObject(), "Check", {5, 5, 30, 30});
    auto& toggle = box.gameObject().addComponent<Toggle>();
    toggle.targetGraphic = &box;
    toggle.graphic = &check;
    toggle.setIsOn(true);
    // The box and its check are separate images, hence two items; turning the toggle off removes
    // only the check.
    EXPECT_EQ(items().size(), 2u);
    toggle.setIsOn(false);
    EXPECT_EQ(items().size(), 1u);
}

TEST_F(UiDrawListTest, TextSizeIsInCanvasUnitsScaledToPixels) {
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // 1280 / 640 and 720 / 360 are both 2, so the factor is the same whichever axis decides it.
    scaler.referenceResolution = {640, 360};
    text(canvas, "Title", {0, 0, 100, 20}, "Title", 14);
    GameObject& big = node(canvas, "Big", {0, 0, 100, 20});
    big.transform().setLocalScale({1, 1.5f, 1});
    auto& bigText = big.addComponent<Text>();
    bigText.text = "Big";
    bigText.fontSize = 10;
    const auto list = items();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].pixelSize, 28); // the screen is twice the reference
    EXPECT_EQ(list[0].rect, (Rect{0, 0, 200, 40}));
    // 10 * 2 for the canvas * 1.5 for the object's own height scale. The width scale is 1, so
    // using it would give 20.
    EXPECT_EQ(list[1].pixelSize, 30);
}

TEST(PlaceText, AlignsTheImageInsideTheRectangleOnWholePixels) {
    const Rect r{100, 200, 300, 100};
    // Odd sizes leave an odd remainder when centred, which forces the rounding to show.
    const Vec2 size{51, 21};
    struct Case {
        TextAnchor anchor;
        Vec2 expected;
    };
    // Centred across, 100 + (300 - 51) / 2 = 224.5 becomes 225; in the middle, 200 + (100 - 21) /
    // 2 = 239.5 becomes 240. Upper means the high end of y, as y grows upwards: 300 - 21 = 279.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {100, 279}},    {TextAnchor::UpperCenter, {225, 279}},
        {TextAnchor::UpperRight, {349, 279}},   {TextAnchor::MiddleLeft, {100, 240}},
        {TextAnchor::MiddleCenter, {225, 240}}, {TextAnchor::LowerRight, {349, 200}},
        {TextAnchor::LowerLeft, {100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const Rect placed = placeText(r, size, c.anchor);
        EXPECT_EQ(placed.x, c.expected.x);
        EXPECT_EQ(placed.y, c.expected.y);
        EXPECT_EQ(placed.width, 51);
    }
}

} // namespace
} // namespace wr
