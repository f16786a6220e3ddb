/*
 * Writes and reads small generated images and checks row flipping, error texts and pixel
 * statistics. The gradient gives every column its own red and every row its own green, so a moved
 * or swapped pixel is visible in its values. Failures return an empty result and leave the reason
 * in the string passed in.
 */
#include "engine/res/RgbaImage.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wr {
namespace {

class RgbaImageTest : public ::testing::Test {
protected:
    test::TempFolder dir{"image"};
};

RgbaImage gradient(int w, int h) {
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.at(x, y);
            // Values stay distinct up to index 25; at 26 the product 260 would wrap to 4 in a
            // byte.
            p[0] = static_cast<std::uint8_t>(x * 10);
            p[1] = static_cast<std::uint8_t>(y * 10);
            p[2] = 200;
            p[3] = 255;
        }
    return image;
}

TEST(FlipRows, SwapsTopAndBottomRowsForAnyHeight) {
    for (int h : {1, 2, 3, 4}) {
        SCOPED_TRACE(h);
        RgbaImage image = gradient(3, h);
        flipRows(image);
        // With four rows, row 0 must now hold the green of row 3, which is 30. Odd heights check
        // that the middle row stays.
        for (int y = 0; y < h; ++y) EXPECT_EQ(image.at(1, y)[1], (h - 1 - y) * 10);
        EXPECT_EQ(image.at(2, 0)[0], 20) << "columns stay where they are";
    }
}

TEST_F(RgbaImageTest, APngWrittenReadsBackPixelForPixel) {
    const RgbaImage image = gradient(7, 5);
    std::string problem;
    ASSERT_TRUE(writePng(image, dir / "shot.png", problem)) << problem;
    auto back = readImage(dir / "shot.png", problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 5);
    EXPECT_EQ(back->pixels, image.pixels);
}

TEST_F(RgbaImageTest, FailuresSayWhatWentWrong) {
    std::string problem;
    EXPECT_FALSE(writePng(gradient(2, 2), dir / "no-such-folder" / "shot.png", problem));
    EXPECT_NE(problem.find("no-such-folder"), std::string::npos);
    EXPECT_FALSE(writePng(RgbaImage{}, dir / "empty.png", problem));
    EXPECT_EQ(problem, "the image is empty");

    EXPECT_FALSE(readImage(dir / "missing.png", problem));
    EXPECT_NE(problem.find("missing.png"), std::string::npos);
    std::ofstream(dir / "junk.png") << "not a picture";
    EXPECT_FALSE(readImage(dir / "junk.png", problem));
    EXPECT_NE(problem.find("junk.png"), std::string::npos);
}

TEST(PixelStats, TellAFlatImageFromAPicture) {
    RgbaImage flat(4, 4);
    for (std::size_t i = 0; i < flat.pixels.size(); i += 4) flat.pixels[i] = 90, flat.pixels[i + 3] = 255;
    const PixelStats f = pixelStats(flat);
    EXPECT_EQ(f.distinctColours, 1u);
    EXPECT_DOUBLE_EQ(f.lumaDeviation, 0);
    // Only red is set, so the mean is its luma weight times 90, about 19.13.
    EXPECT_NEAR(f.meanLuma, 0.2126 * 90, 1e-9);

    RgbaImage half(2, 1);
    half.pixels = {0, 0, 0, 255, 255, 255, 255, 255};
    const PixelStats h = pixelStats(half);
    EXPECT_EQ(h.distinctColours, 2u);
    EXPECT_NEAR(h.meanLuma, 127.5, 1e-9);
    // Both pixels lie 127.5 from the mean, so the deviation divides by the pixel count; dividing
    // by one less would give about 180.3.
    EXPECT_NEAR(h.lumaDeviation, 127.5, 1e-9);

    // No pixels means no colours, and the averages must not be what decides this case.
    EXPECT_EQ(pixelStats(RgbaImage{}).distinctColours, 0u);
}

} // namespace
} // namespace wr
