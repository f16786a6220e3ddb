/*
 * Runs a real World and checks where the minimap puts its icons and where the arrow sits and
 * points. Each test places objects and markers, runs at least one frame so the map can react, then
 * reads the RectTransform and Image of the icon or arrow. The arrow tests inherit the panel, map
 * and rider, so a change to the shared fixture moves the expected numbers of both groups. The
 * scale isn't set here: those numbers rest on Minimap's default. Table-driven tests keep one world
 * for all rows and therefore remove each row's objects before the next.
 */
#include "kit/minimap/Minimap.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kit/minimap/MinimapArrow.h"
#include "kit/minimap/MinimapMarker.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wr {
namespace {

constexpr double kFrame = 1.0 / 60;

// A 200 x 100 panel at the centre of a 1280 x 720 canvas, one panel unit per pixel, with
// a minimap following "Rider" at 2 units per metre.
class MinimapTest : public ::testing::Test {
protected:
    MinimapTest() {
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        panel = &world.createObject("Map", &canvas);
        panel->addComponent<RectTransform>().sizeDelta = {200, 100};
        map = &panel->addComponent<Minimap>();
        rider = &world.createObject("Rider");
        // The rider stays where it was created, so tests that don't move it can read a marker's
        // world x and z as its offset.
        map->target.reset(rider);
    }

    MinimapMarker& addMarker(GameObject& object, float size = 15) {
        auto& marker = object.addComponent<MinimapMarker>();
        marker.size = size;
        return marker;
    }
    // The object has no parent, so its local position serves as its place in the world.
    GameObject& thing(const std::string& name, Vec3 at) {
        GameObject& o = world.createObject(name);
        o.transform().setLocalPosition(at);
        return o;
    }
    // The icon's place on the panel; fails the test when it has none or it is hidden.
    Vec2 iconPosition(const MinimapMarker& marker) {
        GameObject* icon = map->iconOf(marker);
        EXPECT_NE(icon, nullptr);
        // EXPECT_NE only records the failure and carries on, and ASSERT_NE can't be used in a
        // function that returns a value, so this return keeps the null icon from being
        // dereferenced.
        if (!icon) return {};
        EXPECT_TRUE(icon->activeSelf());
        return icon->getComponent<RectTransform>()->anchoredPosition;
    }
    // Counts the panel's direct children that carry an Image, hidden ones included. In
    // MinimapArrowTest the arrow would be counted too, since it is also a child with an Image.
    std::size_t iconCount() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < panel->childCount(); ++i) n += panel->child(i)->getComponent<Image>() != nullptr;
        return n;
    }

    World world;
    // Must follow world: it is built from world's log, and being declared later it is destroyed
    // first.
    test::LogCapture logged{world};
    GameObject* panel = nullptr;
    Minimap* map = nullptr;
    GameObject* rider = nullptr;
};

TEST_F(MinimapTest, MarkersArePlacedByTheirOffsetFromTheFollowedObject) {
    struct Case {
        const char* name;
        bool rotateWithTarget;
        Vec3 riderAt;
        float riderYaw;
        Vec3 markerAt;
        Vec2 expected;
    };
    // Offsets use x and z only, so the first row's height of 3 changes nothing: (10, 5) times 2
    // gives (20, 10). In the third, 90 - 100 and -40 + 50 give (-10, 10), hence (-20, 20). With
    // the turned map at yaw 90 the rider faces east, so a marker 10 m east lies straight ahead and
    // lands at (0, 20).
    const Case cases[] = {
        {"north up, ahead and right", false, {0, 0, 0}, 0, {10, 3, 5}, {20, 10}},
        {"north up ignores the rider's heading", false, {0, 0, 0}, 90, {10, 0, 5}, {20, 10}},
        {"relative to a moved rider", false, {100, 0, -50}, 0, {90, 0, -40}, {-20, 20}},
        {"turned map: what the rider faces is up", true, {0, 0, 0}, 90, {10, 0, 0}, {0, 20}},
        {"turned map: world north is on the left of an east-facing rider", true, {0, 0, 0}, 90, {0, 0, 10}, {-20, 0}},
        {"turned map, facing south", true, {5, 0, 5}, 180, {5, 0, -5}, {0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->rotateWithTarget = c.rotateWithTarget;
        rider->transform().setLocalPosition(c.riderAt);
        rider->transform().setEulerAngles({0, c.riderYaw, 0});
        GameObject& deer = thing("Deer", c.markerAt);
        MinimapMarker& marker = addMarker(deer);
        world.frame(kFrame);
        const Vec2 at = iconPosition(marker);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
        // Clears the row's marker, so that the next row starts with its own deer alone.
        world.destroyImmediate(deer);
    }
}

TEST_F(MinimapTest, AnIconTakesTheFieldsSetAfterTheMarkerWasAddedAndFollowsItsObject) {
    GameObject& horse = thing("Horse", {5, 0, 0});
    MinimapMarker& marker = addMarker(horse);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "HorseIcon";
    marker.sprite = sprite;
    marker.size = 15;
    marker.color = Color{1, 0, 0, 1};
    world.frame(kFrame);

    GameObject* icon = map->iconOf(marker);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->parent(), panel);
    // Compares pointers, so the icon must share the marker's sprite; another sprite with the same
    // name would fail.
    EXPECT_EQ(icon->getComponent<Image>()->sprite, sprite);
    EXPECT_EQ(icon->getComponent<Image>()->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(icon->getComponent<RectTransform>()->sizeDelta, (Vec2{15, 15}));

    horse.transform().setLocalPosition({-10, 0, 20});
    world.frame(kFrame);
    // 10 m west and 20 m north at 2 units per metre.
    EXPECT_EQ(iconPosition(marker), (Vec2{-20, 40}));
}

TEST_F(MinimapTest, RemovingAMarkerRemovesItsIconAndOnlyThatOne) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject&, MinimapMarker&)> remove;
        // False when the removal takes the horse with it, so the test must neither ask about its
        // marker nor destroy it again.
        bool objectStays;
    };
    const Case cases[] = {
        {"marker destroyed", [](World& w, GameObject&, MinimapMarker& m) { w.destroy(m); }, true},
        {"its object destroyed", [](World& w, GameObject& o, MinimapMarker&) { w.destroy(o); }, false},
        {"marker disabled", [](World&, GameObject&, MinimapMarker& m) { m.setEnabled(false); }, true},
        {"its object switched off", [](World&, GameObject& o, MinimapMarker&) { o.setActive(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& horse = thing("Horse", {1, 0, 1});
        GameObject& zebra = thing("Zebra", {2, 0, 2});
        MinimapMarker& horseMarker = addMarker(horse);
        MinimapMarker& zebraMarker = addMarker(zebra);
        world.frame(kFrame);
        // Both icons must exist first, or the count of one below could come from an icon that was
        // never made.
        ASSERT_EQ(iconCount(), 2u);

        c.remove(world, horse, horseMarker);
        world.frame(kFrame);
        world.frame(kFrame); // icons given up in a late update go at that frame's end
        EXPECT_EQ(iconCount(), 1u);
        EXPECT_NE(map->iconOf(zebraMarker), nullptr);
        if (c.objectStays) {
            EXPECT_EQ(map->iconOf(horseMarker), nullptr);
            world.destroyImmediate(horse);
        }
        world.destroyImmediate(zebra);
        world.frame(kFrame);
        world.frame(kFrame);
        // Also proves that nothing is left over to upset the next row's count of two.
        EXPECT_EQ(iconCount(), 0u);
    }
}

TEST_F(MinimapTest, AMarkerAddedAgainGetsAnIconAgain) {
    GameObject& horse = thing("Horse", {1, 0, 1});
    // Destruction is requested before a frame has run, so the zero below covers a marker that was
    // short-lived as well as removed.
    world.destroy(addMarker(horse));
    world.frame(kFrame);
    world.frame(kFrame);
    ASSERT_EQ(iconCount(), 0u);
    MinimapMarker& again = addMarker(horse);
    world.frame(kFrame);
    EXPECT_EQ(iconCount(), 1u);
    EXPECT_EQ(iconPosition(again), (Vec2{2, 2}));
}

// The limit is inclusive and applies to the icon's centre, not its outline: at 50 m the centre is
// at 100 and the icon shows, though half its width passes the edge, while 50.5 m gives 101 and
// hides it.
TEST_F(MinimapTest, MarkersBeyondThePanelAreHiddenAndEdgesStillShow) {
    struct Case {
        Vec3 at;
        bool shown;
    };
    // The panel reaches 100 units (50 m) to each side and 50 units (25 m) up and down.
    for (const Case c : {Case{{50, 0, 0}, true}, Case{{50.5f, 0, 0}, false}, Case{{0, 0, -25}, true},
                         Case{{0, 0, -25.5f}, false}, Case{{-49, 0, 24}, true}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.z);
        GameObject& deer = thing("Deer", c.at);
        MinimapMarker& marker = addMarker(deer);
        world.frame(kFrame);
        GameObject* icon = map->iconOf(marker);
        // A marker off the panel keeps its icon, only inactive. That is why iconPosition, which
        // expects an active one, isn't used here.
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->activeSelf(), c.shown);
        world.destroyImmediate(deer);
    }
}

TEST_F(MinimapTest, WithoutAFollowedObjectNoIconShows) {
    GameObject& deer = thing("Deer", {1, 0, 1});
    MinimapMarker& marker = addMarker(deer);
    // With nothing to measure offsets from, the icon is kept but switched off, and one frame after
    // a target is set again it shows.
    map->target.reset();
    world.frame(kFrame);
    ASSERT_NE(map->iconOf(marker), nullptr);
    EXPECT_FALSE(map->iconOf(marker)->activeSelf());

    map->target.reset(rider);
    world.frame(kFrame);
    EXPECT_TRUE(map->iconOf(marker)->activeSelf());
}

TEST_F(MinimapTest, APanelWithoutARectangleIsReportedOnce) {
    GameObject& bare = world.createObject("BareMap");
    bare.addComponent<Minimap>().target.reset(rider);
    addMarker(thing("Deer", {1, 0, 1}));
    // Three frames, so a message repeated on each frame would be counted three times.
    test::runFrames(world, 3, kFrame);
    EXPECT_EQ(logged.countExactly("Minimap on BareMap has no RectTransform to draw in"), 1);
    // The deer's marker is there to be drawn, yet no icon may be made under a panel without a
    // rectangle.
    EXPECT_EQ(bare.childCount(), 0u);
}

// Puts an arrow on the same panel as the icons, so its anchoredPosition is in the same units from
// the same centre.
class MinimapArrowTest : public MinimapTest {
protected:
    MinimapArrowTest() {
        GameObject& object = world.createObject("Arrow", panel);
        object.tag = std::string(MinimapArrow::kTag);
        object.addComponent<RectTransform>().sizeDelta = {20, 20};
        image = &object.addComponent<Image>();
        arrow = &object.addComponent<MinimapArrow>();
        arrow->edgeInset = 10;
    }
    Vec2 arrowAt() const { return arrow->gameObject().getComponent<RectTransform>()->anchoredPosition; }
    // Where the arrow's picture, drawn pointing up, points after its turn.
    Vec2 arrowPoints() const {
        // Turning the up vector and reading x and y tests the visible direction, whatever angle
        // the rotation is stored as.
        const Vec3 d = arrow->transform().localRotation() * Vec3::up();
        return {d.x, d.y};
    }

    Image* image = nullptr;
    MinimapArrow* arrow = nullptr;
};

TEST_F(MinimapArrowTest, PointsFromTheRimTowardAMarkerOffTheMap) {
    struct Case {
        const char* name;
        Vec3 markerAt;
        Vec2 rim;       // inset 10 units from the 100 x 50 half panel
        Vec2 direction; // unit, on the panel
    };
    // The inset leaves limits of 100 - 10 = 90 sideways and 50 - 10 = 40 up and down. The
    // north-east marker is at (80, 80) on the panel, past the top; going out along (1, 1), the
    // arrow meets 40 before 90 and stops at (40, 40).
    const Case cases[] = {
        {"east", {200, 0, 0}, {90, 0}, {1, 0}},
        {"west", {-200, 0, 0}, {-90, 0}, {-1, 0}},
        {"north", {0, 0, 100}, {0, 40}, {0, 1}},
        {"south", {0, 0, -100}, {0, -40}, {0, -1}},
        {"north-east, leaving through the top", {40, 0, 40}, {40, 40}, {0.7071f, 0.7071f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& horse = thing("Horse", c.markerAt);
        addMarker(horse);
        world.frame(kFrame);
        EXPECT_TRUE(arrow->isPointing());
        EXPECT_TRUE(image->enabled());
        EXPECT_NEAR(arrowAt().x, c.rim.x, 1e-3f);
        EXPECT_NEAR(arrowAt().y, c.rim.y, 1e-3f);
        EXPECT_NEAR(arrowPoints().x, c.direction.x, 1e-3f);
        EXPECT_NEAR(arrowPoints().y, c.direction.y, 1e-3f);
        // Without this the earlier horses would remain as markers, and the arrow chooses among
        // those present.
        world.destroyImmediate(horse);
    }
}

TEST_F(MinimapArrowTest, HidesItsPictureWhileTheMarkerIsOnTheMapOrGone) {
    GameObject& horse = thing("Horse", {200, 0, 0});
    MinimapMarker& marker = addMarker(horse);
    world.frame(kFrame);
    ASSERT_TRUE(image->enabled());

    // 10 m is 20 panel units, well inside the half width of 100.
    horse.transform().setLocalPosition({10, 0, 0});
    world.frame(kFrame);
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(arrow->isPointing());

    horse.transform().setLocalPosition({200, 0, 0});
    world.frame(kFrame);
    EXPECT_TRUE(image->enabled());
    world.destroy(marker);
    world.frame(kFrame);
    world.frame(kFrame);
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(arrow->gameObject().activeSelf()); // the game owns the object's state
}

TEST_F(MinimapArrowTest, PointsAtItsOwnTargetElseAtTheNewestMarker) {
    // The order matters: west is added last and so is the newest, which puts the arrow on the left
    // until a target is set.
    MinimapMarker& east = addMarker(thing("East", {200, 0, 0}));
    MinimapMarker& west = addMarker(thing("West", {-200, 0, 0}));
    world.frame(kFrame);
    EXPECT_EQ(arrow->currentTarget(), &west);
    EXPECT_LT(arrowAt().x, 0);

    // An explicit target wins even though west is still the newer marker.
    arrow->target.reset(&east);
    world.frame(kFrame);
    EXPECT_EQ(arrow->currentTarget(), &east);
    EXPECT_GT(arrowAt().x, 0);
}

} // namespace
} // namespace wr
