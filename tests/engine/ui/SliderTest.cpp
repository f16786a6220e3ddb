/*
 * Checks a Slider from both sides: values set from code, and values set by pressing and dragging
 * along its track. In either case the value is held within the limits, listeners hear of it only
 * when it changes, and the fill and handle show it through their anchors. The fixture wires both
 * rectangles and records the values raised; limits not set by a test are 0 to 1.
 */
#include "engine/ui/Slider.h"
#include "engine/ui/EventSystem.h"

#include "UiTestScene.h"

namespace wr {
namespace {

// A 200x20 horizontal track at (100, 100), with a fill and a handle inside.
class SliderTest : public ::testing::Test {
protected:
    test::UiScene ui;
    GameObject& canvas = ui.canvas("Canvas");
    GameObject& track = ui.panel(canvas, "Track", {100, 100, 200, 20});
    // The fill has no size of its own, so what it covers comes from the anchors the slider gives
    // it.
    RectTransform& fill = *ui.panel(track, "Fill", {0, 0, 0, 0}).getComponent<RectTransform>();
    RectTransform& handle = *ui.panel(track, "Handle", {0, 0, 10, 20}).getComponent<RectTransform>();
    Slider& slider = track.addComponent<Slider>();
    std::vector<float> changes;

    void SetUp() override {
        slider.fillRect = &fill;
        slider.handleRect = &handle;
        slider.onValueChanged.add([this](float v) { changes.push_back(v); });
    }
};

TEST_F(SliderTest, TheValueIsClampedToTheLimitsAndRoundedForWholeNumbers) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // Rounding and clamping combine: 12.7 in whole numbers from 0 to 10 ends at 10, not 13. With
    // the limits swapped, 9 is held to the larger one, 5.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2, 1},      {0, 1, false, -3, 0},
        {10, 20, false, 5, 10},      {10, 20, false, 25, 20},  {0, 10, true, 3.6f, 4},
        {0, 10, true, 3.4f, 3},      {0, 10, true, 12.7f, 10}, {5, -5, false, 9, 5} /* limits either way round */,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " whole " << c.whole << " set " << c.set);
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected);
    }
}

TEST_F(SliderTest, NarrowingTheLimitsNarrowsTheValueRead) {
    slider.maxValue = 100;
    slider.setValue(80);
    slider.maxValue = 50;
    // No setter is called after the limit drops, so the clamping has to show in the read itself.
    EXPECT_FLOAT_EQ(slider.value(), 50);
}

TEST_F(SliderTest, RaisesOnlyRealChangesWithTheClampedValue) {
    slider.setValue(5);
    slider.setValue(7); // still the maximum
    slider.setValue(0.5f);
    slider.setValue(0.5f);
    slider.setValueWithoutNotify(0.75f);
    // 5 is raised as the clamped 1. 7 clamps to 1 again and the second 0.5 repeats the first, so
    // neither is raised, and 0.75 is set silently.
    EXPECT_EQ(changes, (std::vector<float>{1, 0.5f}));
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
}

TEST_F(SliderTest, FillAndHandleFollowTheNormalizedValue) {
    struct Case {
        SliderDirection direction;
        float value;
        Vec2 fillMin, fillMax, handleAnchor;
    };
    // The fill spans from the starting edge to the value, so right to left it runs from 1 - 0.25 =
    // 0.75 to 1. Both handle anchors sit at the moving end. The other axis keeps the 0 it was
    // reset to.
    const Case cases[] = {
        {SliderDirection::LeftToRight, 0.25f, {0, 0}, {0.25f, 0}, {0.25f, 0}},
        {SliderDirection::RightToLeft, 0.25f, {0.75f, 0}, {1, 0}, {0.75f, 0}},
        {SliderDirection::BottomToTop, 0.25f, {0, 0}, {0, 0.25f}, {0, 0.25f}},
        {SliderDirection::TopToBottom, 0.25f, {0, 0.75f}, {0, 1}, {0, 0.75f}},
    };
    for (const Case& c : cases) {
        fill.anchorMin = fill.anchorMax = handle.anchorMin = handle.anchorMax = {0, 0};
        slider.direction = c.direction;
        // Each case sets the same 0.25. Moving to 0.9 first makes setValue a real change every
        // time, so it has anchors to update in the new direction.
        slider.setValueWithoutNotify(0.9f);
        slider.setValue(c.value);
        EXPECT_EQ(fill.anchorMin, c.fillMin);
        EXPECT_EQ(fill.anchorMax, c.fillMax);
        EXPECT_EQ(handle.anchorMin, c.handleAnchor);
        EXPECT_EQ(handle.anchorMax, c.handleAnchor);
    }
}

TEST_F(SliderTest, FillMatchesTheAuthoredValueOnceStarted) {
    GameObject& authoredTrack = ui.panel(canvas, "Authored", {0, 300, 100, 10});
    auto& authoredFill = *ui.panel(authoredTrack, "Fill", {0, 0, 0, 0}).getComponent<RectTransform>();
    auto& authored = authoredTrack.addComponent<Slider>();
    authored.setValueWithoutNotify(0.4f);
    // Assigned after the value, as a scene builder may.
    authored.fillRect = &authoredFill;
    // The fill was not known when the value was set, so its anchor is right only once a frame has
    // let the slider start.
    ui.world.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(authoredFill.anchorMax.x, 0.4f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlongTheTrack) {
    auto& events = ui.world.module<EventSystem>();
    slider.minValue = 0;
    slider.maxValue = 10;
    // (150 - 100) / 200 is 0.25 of the track, and 0.25 * 10 gives 2.5.
    events.pointerDown({150, 110}); // a quarter along
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    events.pointerMove({250, 110});
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    events.pointerMove({400, 110}); // past the end, off the track
    EXPECT_FLOAT_EQ(slider.value(), 10);
    events.pointerUp({400, 110});
    // The press made the track the selected object, and releasing outside it does not clear that.
    EXPECT_EQ(events.currentSelectedGameObject(), &track);

    slider.interactable = false;
    // An interactable slider would jump to 2.5 here.
    events.pointerDown({150, 110});
    EXPECT_FLOAT_EQ(slider.value(), 10);
}

TEST_F(SliderTest, NormalizedValueMapsTheLimitsToZeroAndOne) {
    slider.minValue = 10;
    slider.maxValue = 30;
    slider.setNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(slider.value(), 20);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.5f);
    slider.maxValue = 10;
    // The span is 0, so dividing by it would give no usable number; the result is defined as 0.
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0) << "limits that coincide";
}

} // namespace
} // namespace wr
