/*
 * Checks the label separator, which takes wanted rectangles and a vertical step and returns the
 * rectangles to draw, along with its overlap test and its text width estimate. The overlap cases
 * come first because the crowded-row test relies on overlaps() to judge its result. Expected
 * places are worked out by hand; widths are compared only with each other, so the estimate's
 * constants can change freely.
 */
#include "engine/ui/LabelLayout.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace wr {
namespace {

// Tries each unordered pair once, starting j after i so that a rectangle is not compared with
// itself.
void expectNoneOverlap(const std::vector<Rect>& rects) {
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(overlaps(rects[i], rects[j])) << "labels " << i << " and " << j;
}

TEST(LabelLayout, OverlapsNeedSharedAreaNotJustAnEdge) {
    const Rect a{0, 0, 10, 10};
    struct Case {
        Rect b;
        bool overlapping;
    };
    const Case cases[] = {
        {{5, 5, 10, 10}, true},   // corners across each other
        {{2, 2, 2, 2}, true},     // inside
        {{10, 0, 10, 10}, false}, // side by side, touching
        {{0, 10, 10, 10}, false}, // one on the other
        {{11, 11, 3, 3}, false},  // apart
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlaps(a, c.b), c.overlapping) << c.b.x << "," << c.b.y;
        EXPECT_EQ(overlaps(c.b, a), c.overlapping) << c.b.x << "," << c.b.y;
    }
}

TEST(LabelLayout, LabelsApartAlreadyKeepTheirPlaces) {
    const std::vector<Rect> wanted{{0, 0, 100, 20}, {100, 0, 100, 20}, {0, 40, 100, 20}};
    EXPECT_EQ(separateLabels(wanted, 22), wanted);
}

// The far row of a show stands close on screen: names wanted at the same height, each
// overlapping the next.
TEST(LabelLayout, ACrowdedRowIsSpreadSoNoneOverlapsAndTheFirstStays) {
    std::vector<Rect> wanted;
    // At 120 wide and 50 apart, a label overlaps the next two, starting 50 and 100 further on, but
    // not the third at 150.
    for (int i = 0; i < 8; ++i) wanted.push_back({static_cast<float>(i) * 50, 300, 120, 22});
    const std::vector<Rect> placed = separateLabels(wanted, 24);
    ASSERT_EQ(placed.size(), wanted.size());
    EXPECT_EQ(placed.front(), wanted.front());
    expectNoneOverlap(placed);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].width, wanted[i].width);
        // Bounds the shift to six steps of 24 either way.
        EXPECT_LE(std::abs(placed[i].y - wanted[i].y), 6 * 24.0f) << i;
    }
}

TEST(LabelLayout, AMovedLabelGoesDownBeforeUp) {
    const std::vector<Rect> placed = separateLabels({{0, 100, 100, 20}, {0, 100, 100, 20}}, 20);
    // One step of 20 down puts the top edge at 100, touching the first label without overlapping
    // it.
    EXPECT_EQ(placed[1].y, 80);
    EXPECT_EQ(placed[1].x, 0);
}

TEST(LabelLayout, TextWidthGrowsWithLettersAndSizeAndCountsUtf8Once) {
    EXPECT_FLOAT_EQ(estimatedTextWidth("", 20), 0);
    EXPECT_FLOAT_EQ(estimatedTextWidth("Zebra Young", 20), 2 * estimatedTextWidth("Zebra Young", 10));
    EXPECT_GT(estimatedTextWidth("SingleHorseCart", 20), estimatedTextWidth("Lion", 20));
    // The two bytes C3 B6 are one letter, as wide as a plain o.
    EXPECT_FLOAT_EQ(estimatedTextWidth("L\xC3\xB6we", 20), estimatedTextWidth("Lowe", 20));
}

} // namespace
} // namespace wr
