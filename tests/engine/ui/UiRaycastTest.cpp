/*
 * Puts small UI scenes into a world and checks which graphic a screen point lands on and in which
 * order graphics are drawn. The hit tests go through hitName, which turns the result of
 * raycastTopmost into an object name. The fixture rebuilds its scene for each test, but the cases
 * inside one test share it, so a case that changes the scene has to be undone. The last test looks
 * at the draw order itself, which decides who wins where graphics overlap.
 */
#include "engine/ui/UiRaycast.h"
#include "engine/ui/Text.h"

#include "UiTestScene.h"

#include <functional>

namespace wr {
namespace {

// A miss comes back as "nothing", so an object in these scenes must not carry that name.
std::string hitName(World& world, Vec2 point) {
    Graphic* g = raycastTopmost(world, point);
    return g ? g->gameObject().name : "nothing";
}

// Back (0..400) and Front (200..600) overlap in 200..400; Child sits in Back's corner and
// Label over Front's right part (500..600); x is enough to tell them apart, every y is 50.
class UiRaycastTest : public ::testing::Test {
protected:
    // Members are built in this order: ui owns the world the others live in, and a parent must
    // exist before its children. Creating Back before Front also makes Front the later sibling.
    test::UiScene ui;
    GameObject& canvas = ui.canvas("Canvas");
    GameObject& back = ui.panel(canvas, "Back", {0, 0, 400, 100});
    GameObject& child = ui.panel(back, "Child", {0, 0, 100, 100});
    GameObject& front = ui.panel(canvas, "Front", {200, 0, 400, 100});
    GameObject& label = ui.world.createObject("Label", &front);

    void SetUp() override {
        // The x of 300 counts from Front's left edge: 200 + 300 puts Label at 500..600 on the
        // screen.
        test::UiScene::placeAt(label, {300, 0, 100, 100});
        label.addComponent<Text>().text = "over Front";
    }
};

TEST_F(UiRaycastTest, TheLastDrawnGraphicUnderThePointWins) {
    struct Case {
        float x;
        const char* expected;
    };
    // At 250 both Back and Front contain the point, so the draw order decides; at 150 and 450 only
    // one of them does.
    const Case cases[] = {
        {50, "Child"},    // a child draws over its parent
        {150, "Back"},    //
        {250, "Front"},   // a later sibling draws over an earlier one
        {450, "Front"},   //
        {550, "Label"},   // a text is a raycast target too
        {599, "Label"},   //
        {600, "nothing"}, // the right edge is outside
        {200, "Front"},   // the left edge is inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(hitName(ui.world, {c.x, 50}), c.expected);
    }
}

TEST_F(UiRaycastTest, GraphicsThatAreNotTargetsOrNotDrawnLetThePointerThrough) {
    struct Case {
        const char* what;
        std::function<void()> change;
        float x;
        const char* expected;
    };
    // The changes act on the fixture's own objects. At 250 Back lies under Front, so "Back" as the
    // answer shows that Front let the pointer through.
    const Case cases[] = {
        {"raycast target off", [&] { front.getComponent<Image>()->raycastTarget = false; }, 250, "Back"},
        {"graphic disabled", [&] { front.getComponent<Image>()->setEnabled(false); }, 250, "Back"},
        {"object inactive", [&] { front.setActive(false); }, 250, "Back"},
        {"children of an inactive object", [&] { front.setActive(false); }, 350, "Back"},
        {"rectangle without area",
         [&] {
             // placeAt() gave Front coinciding anchors, so sizeDelta is its whole size and zero
             // leaves nothing to hit.
             front.getComponent<RectTransform>()->sizeDelta = {0, 0};
         },
         250, "Back"},
        {"target off, but its child still is", [&] { back.getComponent<Image>()->raycastTarget = false; }, 50, "Child"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(hitName(ui.world, {c.x, 50}), c.expected);
        // Undo, so that the next case starts from the authored scene.
        front.setActive(true);
        // All properties touched by the cases are restored here, whichever case ran. A new case
        // that changes something else needs its own line.
        front.getComponent<Image>()->raycastTarget = true;
        front.getComponent<Image>()->setEnabled(true);
        front.getComponent<RectTransform>()->sizeDelta = {400, 100};
        back.getComponent<Image>()->raycastTarget = true;
    }
}

TEST_F(UiRaycastTest, HitsFollowScaleAndCanvasFactor) {
    front.transform().setLocalScale({0.5f, 1, 1}); // now 200..400, pivot at its left edge
    EXPECT_EQ(hitName(ui.world, {450, 50}), "nothing") << "past the scaled Front";
    EXPECT_EQ(hitName(ui.world, {300, 50}), "Front") << "Label is scaled along to 350..400";
    // Label's 300..400 inside Front halves to 150..200, and Front begins at 200, which gives
    // 350..400.
    EXPECT_EQ(hitName(ui.world, {360, 50}), "Label");
    // No frame runs between this change and the query, so the hit test has to pick up the new
    // factor by itself: 350..400 doubles to 700..800.
    canvas.addComponent<CanvasScaler>().scaleFactor = 2;
    EXPECT_EQ(hitName(ui.world, {700, 50}), "Label") << "at scale 2 Label covers 700..800";
}

TEST(UiRaycastCanvases, CanvasesStackBySortOrderThenHierarchy) {
    test::UiScene ui;
    GameObject& high = ui.canvas("High", 5);
    ui.panel(high, "OnHigh", {0, 0, 100, 100});
    GameObject& low = ui.canvas("Low", 0);
    ui.panel(low, "OnLow", {0, 0, 100, 100});
    // This panel starts at 50, so x = 10 meets only OnHigh and OnLow, while x = 60 lies in all
    // three.
    GameObject& alsoHigh = ui.canvas("AlsoHigh", 5);
    ui.panel(alsoHigh, "OnAlsoHigh", {50, 0, 100, 100});

    EXPECT_EQ(hitName(ui.world, {10, 10}), "OnHigh") << "a higher order beats a later canvas";
    EXPECT_EQ(hitName(ui.world, {60, 10}), "OnAlsoHigh") << "equal orders: the later canvas is on top";
    alsoHigh.getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(hitName(ui.world, {60, 10}), "OnHigh") << "a disabled canvas is not drawn";
    high.setActive(false);
    EXPECT_EQ(hitName(ui.world, {60, 10}), "OnLow");
    // High is still inactive, so the choice is between order 5 here and order 0 on Low.
    alsoHigh.getComponent<Canvas>()->setEnabled(true);
    EXPECT_EQ(hitName(ui.world, {60, 10}), "OnAlsoHigh") << "enabled again, drawn again";
}

TEST(UiRaycastCanvases, DrawOrderVisitsParentsBeforeChildrenAndCanvasesBySortOrder) {
    test::UiScene ui;
    GameObject& top = ui.canvas("Top", 1);
    ui.panel(top, "T", {0, 0, 10, 10});
    GameObject& bottom = ui.canvas("Bottom", 0);
    GameObject& a = ui.panel(bottom, "A", {0, 0, 10, 10});
    ui.panel(a, "A1", {0, 0, 10, 10});
    ui.panel(a, "A2", {20, 0, 10, 10}).setActive(false);
    ui.panel(bottom, "B", {0, 0, 10, 10});

    // Top was created first, yet T comes last because its order 1 is above Bottom's 0. A1 precedes
    // B since A's children are visited before A's next sibling, and the inactive A2 is left out.
    std::vector<std::string> order;
    forEachGraphicInDrawOrder(ui.world, [&](Graphic& g, const Rect&) { order.push_back(g.gameObject().name); });
    EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "B", "T"}));
}

} // namespace
} // namespace wr
