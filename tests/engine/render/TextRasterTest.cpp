/*
 * Rasterises short texts through TextRaster and checks image size, wrapping, cache identity,
 * eviction and failures. The tests build their own raster on the fixture's Log, so a reported
 * problem shows up as a captured line. The last argument of get is the time of use, which evict
 * later measures ages against. Equal pointers from two get calls stand for one cache entry.
 */
#include "engine/render/TextRaster.h"

#include "engine/base/Log.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

class TextRasterTest : public ::testing::Test {
protected:
    Log log;
    // Declared after log because it is built from it, and members are initialised in the order of
    // declaration.
    test::LogCapture logged{log};
};

// Coverage sits in alpha; the colour is white wherever a glyph is.
std::size_t inkedPixels(const RgbaImage& image) {
    // Steps over four bytes a pixel and skips those with zero alpha, so the colour of an empty
    // pixel is not checked.
    std::size_t n = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        if (image.pixels[i + 3] == 0) continue;
        EXPECT_EQ(image.pixels[i], 255);
        ++n;
    }
    return n;
}

TEST_F(TextRasterTest, RendersWhiteGlyphsWithCoverageAsAlpha) {
    TextRaster raster(log);
    TextImage* text = raster.get("Jump", 32, 0, TextAnchor::UpperLeft, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_GT(text->image.width, 32);
    EXPECT_GE(text->image.height, 32);
    EXPECT_GT(inkedPixels(text->image), 100u);
    EXPECT_TRUE(logged.lines.empty());
}

TEST_F(TextRasterTest, BiggerSizesMakeBiggerImagesAndWrappingStacksLines) {
    TextRaster raster(log);
    const int small = raster.get("Coins 120", 16, 0, TextAnchor::UpperLeft, 1)->image.height;
    const int big = raster.get("Coins 120", 48, 0, TextAnchor::UpperLeft, 1)->image.height;
    // The size grows threefold, from 16 to 48; asking for more than double leaves room for
    // rounding in the font's metrics.
    EXPECT_GT(big, small * 2);
    // Both references are read after further get calls, so a cached image must stay in place when
    // another entry is added.
    const RgbaImage& one = raster.get("a long line of text", 20, 0, TextAnchor::UpperLeft, 1)->image;
    const RgbaImage& wrapped = raster.get("a long line of text", 20, 60, TextAnchor::UpperLeft, 1)->image;
    EXPECT_LE(wrapped.width, 60);
    EXPECT_GT(wrapped.height, one.height * 2);
    const RgbaImage& broken = raster.get("two\nlines", 20, 0, TextAnchor::UpperLeft, 1)->image;
    EXPECT_GT(broken.height, raster.get("two", 20, 0, TextAnchor::UpperLeft, 1)->image.height * 3 / 2);
}

TEST_F(TextRasterTest, TheCacheKeysOnTextSizeWrapAndHorizontalAlignment) {
    TextRaster raster(log);
    TextImage* first = raster.get("Pause", 20, 100, TextAnchor::MiddleLeft, 1);
    struct Case {
        const char* what;
        std::string text;
        int size, wrap;
        TextAnchor alignment;
        bool same;
    };
    const Case cases[] = {
        {"the same text", "Pause", 20, 100, TextAnchor::MiddleLeft, true},
        {"a vertical alignment changes nothing drawn", "Pause", 20, 100, TextAnchor::UpperLeft, true},
        {"another text", "Resume", 20, 100, TextAnchor::MiddleLeft, false},
        {"another size", "Pause", 21, 100, TextAnchor::MiddleLeft, false},
        {"another wrap", "Pause", 20, 90, TextAnchor::MiddleLeft, false},
        {"another horizontal alignment", "Pause", 20, 100, TextAnchor::MiddleCenter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares addresses: a key with too few parts would return the first entry for another
        // text or size, one with too many would miss on the vertical alignment.
        EXPECT_EQ(raster.get(c.text, c.size, c.wrap, c.alignment, 1) == first, c.same);
    }
}

TEST_F(TextRasterTest, TextsUnusedForLongAreEvictedWithTheirTextures) {
    TextRaster raster(log);
    // A non-zero texture marks an entry as uploaded; "unsent" is left without one, so its eviction
    // must report no texture.
    raster.get("old", 20, 0, TextAnchor::UpperLeft, 1)->texture = 7;
    raster.get("unsent", 20, 0, TextAnchor::UpperLeft, 1);
    raster.get("kept", 20, 0, TextAnchor::UpperLeft, 1)->texture = 9;
    raster.get("kept", 20, 0, TextAnchor::UpperLeft, 95);
    // At time 100 the two texts last used at 1 are 99 old and go, while "kept", used again at 95,
    // is 5 old.
    EXPECT_EQ(raster.evict(100, 10), (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(raster.cachedCount(), 1u);
    // An age of exactly 10 is still kept; at 106 it is 11 and the entry goes.
    EXPECT_TRUE(raster.evict(105, 10).empty());
    EXPECT_EQ(raster.evict(106, 10), (std::vector<std::uint32_t>{9}));
}

TEST_F(TextRasterTest, SizesAreHeldInsideTheirLimits) {
    TextRaster raster(log);
    // The same pointer shows that the size is clamped before it becomes part of the cache key.
    EXPECT_EQ(raster.get("x", 1, 0, TextAnchor::UpperLeft, 1),
              raster.get("x", TextRaster::kMinPixels, 0, TextAnchor::UpperLeft, 1));
    EXPECT_EQ(raster.get("x", 5000, 0, TextAnchor::UpperLeft, 1),
              raster.get("x", TextRaster::kMaxPixels, 0, TextAnchor::UpperLeft, 1));
}

TEST_F(TextRasterTest, EmptyTextAndAMissingFontDrawNothingAndTheFontIsReportedOnce) {
    TextRaster raster(log);
    EXPECT_EQ(raster.get("", 20, 0, TextAnchor::UpperLeft, 1), nullptr);

    TextRaster broken(log, "/no/such/font.ttf");
    EXPECT_EQ(broken.get("Jump", 20, 0, TextAnchor::UpperLeft, 1), nullptr);
    // Another size cannot be answered from the cache, yet the missing font must not be logged a
    // second time.
    EXPECT_EQ(broken.get("Jump", 30, 0, TextAnchor::UpperLeft, 1), nullptr);
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_NE(logged.lines[0].find("/no/such/font.ttf"), std::string::npos);
}

} // namespace
} // namespace wr
