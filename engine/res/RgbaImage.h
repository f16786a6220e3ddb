#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wr {

// Pixels of 8-bit red, green, blue and alpha, rows from the top, as image files hold them.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {}

    std::uint8_t* at(int x, int y) {
        return pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

// OpenGL reads the framebuffer bottom row first; files want the top row first.
void flipRows(RgbaImage& image);

// False with the reason when the file cannot be written.
bool writePng(const RgbaImage& image, const std::filesystem::path& file, std::string& problem);
// Any format stb_image reads, as RGBA; empty with the reason.
std::optional<RgbaImage> readImage(const std::filesystem::path& file, std::string& problem);

struct PixelStats {
    std::size_t distinctColours = 0; // of the opaque colour, alpha ignored
    double meanLuma = 0;             // 0..255
    double lumaDeviation = 0;        // standard deviation, 0 for a flat image
};
PixelStats pixelStats(const RgbaImage& image);

} // namespace wr
