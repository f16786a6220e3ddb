/*
 * Flips, saves, loads and measures images held as 4 bytes per pixel in tightly packed rows.
 * stb_image does the decoding and stb_image_write the PNG output; their failures become a text in
 * `problem` and a false or empty result. Nothing is kept between calls.
 */
#include "engine/res/RgbaImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace wr {

void flipRows(RgbaImage& image) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends inwards. With height 5, rows 0 and 4 then 1 and 3 change places,
    // and row 2 stays; heights 0 and 1 do nothing.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(swap.data(), image.at(0, top), row);
        std::memcpy(image.at(0, top), image.at(0, bottom), row);
        std::memcpy(image.at(0, bottom), swap.data(), row);
    }
}

bool writePng(const RgbaImage& image, const std::filesystem::path& file, std::string& problem) {
    if (image.width <= 0 || image.height <= 0) {
        problem = "the image is empty";
        return false;
    }
    // The last argument is the distance between rows in bytes, which equals the row's length
    // because there is no padding.
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        problem = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::optional<RgbaImage> readImage(const std::filesystem::path& file, std::string& problem) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not needed. The buffer belongs to stb and is released after the copy.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        problem = "cannot read " + file.string() + ": " + (reason ? reason : "unknown error");
        return std::nullopt;
    }
    RgbaImage image(w, h);
    std::memcpy(image.pixels.data(), data, image.pixels.size());
    stbi_image_free(data);
    return image;
}

PixelStats pixelStats(const RgbaImage& image) {
    PixelStats stats;
    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // Leaves the default figures for an empty image and avoids dividing by zero below.
    if (count == 0) return stats;
    std::unordered_set<std::uint32_t> colours;
    double sum = 0, sumSquares = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = image.pixels.data() + i * 4;
        // Packs red, green and blue into one number, so pixels that differ in alpha alone count as
        // one colour.
        colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
        const double luma = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sum += luma;
        sumSquares += luma * luma;
    }
    stats.distinctColours = colours.size();
    stats.meanLuma = sum / static_cast<double>(count);
    // The deviation is the root of the mean square less the squared mean. Lumas 0 and 255 give
    // 32512.5 - 16256.25 = 16256.25, so 127.5. Rounding can take an even image slightly below 0,
    // where the root would be NaN, hence the max.
    stats.lumaDeviation =
        std::sqrt(std::max(sumSquares / static_cast<double>(count) - stats.meanLuma * stats.meanLuma, 0.0));
    return stats;
}

} // namespace wr
