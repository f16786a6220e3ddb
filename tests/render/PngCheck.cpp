// Checks a screenshot for the smoke test: that it reads as a PNG of the expected size,
// is a picture rather than one flat colour, and has the expected colour at given places.
//
//   wildride_png_check FILE [--size WxH] [--min-colours N] [--dominant FX FY red|green|blue]...
//                           [--luma MIN MAX] [--min-deviation D]
//
// --luma bounds the picture's mean brightness (0..255: a night must be dark, a noon bright)
// and --min-deviation its spread about that mean (contrast: a night that is one murk, or
// a noon without shade, fails).
// FX and FY are fractions of the width and height from the top-left corner; a channel is
// dominant there when it exceeds each of the other two by 40 or more. Exit status 0 when
// every check holds, 1 when one fails, 2 on a usage error.

#include "engine/res/RgbaImage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Dominant {
    double fx, fy;
    int channel;
};

int channelOf(const std::string& name) {
    if (name == "red") return 0;
    if (name == "green") return 1;
    if (name == "blue") return 2;
    return -1;
}

int usage() {
    std::fprintf(stderr,
                 "usage: wildride_png_check FILE [--size WxH] [--min-colours N] [--dominant FX FY red|green|blue]... "
                 "[--luma MIN MAX] [--min-deviation D]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string file = argv[1];
    int width = 0, height = 0;
    std::size_t minColours = 2;
    std::vector<Dominant> dominants;
    double lumaMin = 0, lumaMax = 255, minDeviation = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return usage();
        } else if (arg == "--min-colours" && i + 1 < argc) {
            minColours = std::strtoul(argv[++i], nullptr, 10);
        } else if (arg == "--luma" && i + 2 < argc) {
            lumaMin = std::atof(argv[++i]);
            lumaMax = std::atof(argv[++i]);
        } else if (arg == "--min-deviation" && i + 1 < argc) {
            minDeviation = std::atof(argv[++i]);
        } else if (arg == "--dominant" && i + 3 < argc) {
            Dominant d{std::atof(argv[i + 1]), std::atof(argv[i + 2]), channelOf(argv[i + 3])};
            i += 3;
            if (d.channel < 0 || d.fx < 0 || d.fx > 1 || d.fy < 0 || d.fy > 1) return usage();
            dominants.push_back(d);
        } else {
            return usage();
        }
    }

    std::string problem;
    const auto image = wr::readImage(file, problem);
    if (!image) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    const wr::PixelStats stats = wr::pixelStats(*image);
    std::printf("%s: %dx%d, %zu colours, mean luma %.1f, deviation %.1f\n", file.c_str(), image->width, image->height,
                stats.distinctColours, stats.meanLuma, stats.lumaDeviation);
    bool ok = true;
    if (width && (image->width != width || image->height != height)) {
        std::fprintf(stderr, "expected %dx%d\n", width, height);
        ok = false;
    }
    if (stats.distinctColours < minColours) {
        std::fprintf(stderr, "expected at least %zu colours: %s\n", minColours,
                     stats.distinctColours == 1 ? "the picture is one flat colour" : "too few");
        ok = false;
    }
    if (stats.meanLuma < lumaMin || stats.meanLuma > lumaMax) {
        std::fprintf(stderr, "expected a mean luma from %.1f to %.1f\n", lumaMin, lumaMax);
        ok = false;
    }
    if (stats.lumaDeviation < minDeviation) {
        std::fprintf(stderr, "expected a luma deviation of at least %.1f: too little contrast\n", minDeviation);
        ok = false;
    }
    static const char* names[] = {"red", "green", "blue"};
    for (const Dominant& d : dominants) {
        const int x = std::min(static_cast<int>(d.fx * image->width), image->width - 1);
        const int y = std::min(static_cast<int>(d.fy * image->height), image->height - 1);
        const std::uint8_t* p = image->at(x, y);
        const int c = d.channel, a = p[(c + 1) % 3], b = p[(c + 2) % 3];
        if (p[c] < a + 40 || p[c] < b + 40) {
            std::fprintf(stderr, "at (%d, %d) expected %s, found rgb(%d, %d, %d)\n", x, y, names[c], p[0], p[1], p[2]);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
