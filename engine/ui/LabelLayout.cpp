#include "engine/ui/LabelLayout.h"

#include <algorithm>
#include <cmath>

namespace wr {

namespace {

// Steps either way a label may move up or down, and sideways by half its width.
constexpr int kRisesEachWay = 6;
constexpr int kShiftsEachWay = 2;

struct Offset {
    int across = 0, up = 0;
};

// Nearest first; at the same distance down before up, as a label names what stands above it.
std::vector<Offset> offsetsByDistance() {
    std::vector<Offset> out;
    for (int across = -kShiftsEachWay; across <= kShiftsEachWay; ++across)
        for (int up = -kRisesEachWay; up <= kRisesEachWay; ++up) out.push_back({across, up});
    std::stable_sort(out.begin(), out.end(), [](Offset a, Offset b) {
        const int da = 4 * a.across * a.across + a.up * a.up, db = 4 * b.across * b.across + b.up * b.up;
        return da != db ? da < db : a.up < b.up;
    });
    return out;
}

} // namespace

float estimatedTextWidth(std::string_view words, int fontSize) {
    // Bytes after the first of a UTF-8 sequence take no room of their own.
    const auto glyphs = std::count_if(words.begin(), words.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return 0.62f * static_cast<float>(fontSize) * static_cast<float>(glyphs);
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::vector<Rect> separateLabels(const std::vector<Rect>& wanted, float step) {
    static const std::vector<Offset> offsets = offsetsByDistance();
    std::vector<Rect> placed;
    placed.reserve(wanted.size());
    for (const Rect& want : wanted) {
        Rect chosen = want;
        for (const Offset o : offsets) {
            Rect at = want;
            at.x += static_cast<float>(o.across) * want.width * 0.5f;
            at.y += static_cast<float>(o.up) * step;
            if (std::none_of(placed.begin(), placed.end(), [&](const Rect& p) { return overlaps(p, at); })) {
                chosen = at;
                break;
            }
        }
        placed.push_back(chosen);
    }
    return placed;
}

} // namespace wr
