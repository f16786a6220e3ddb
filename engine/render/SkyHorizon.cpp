#include "engine/render/SkyHorizon.h"

#include <array>
#include <cstddef>

namespace wr {

std::vector<Vec2> aboveHorizon(float centre, float right, float up) {
    const std::array<Vec2, 4> square{Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}};
    auto height = [&](Vec2 p) { return centre + p.x * right + p.y * up; };
    std::vector<Vec2> kept;
    for (std::size_t i = 0; i < square.size(); ++i) {
        const Vec2 a = square[i], b = square[(i + 1) % square.size()];
        const float ha = height(a), hb = height(b);
        if (ha >= 0) kept.push_back(a);
        // The edge crosses the horizon: the crossing is a corner too. An end on the line is
        // a corner of its own already.
        if ((ha > 0 && hb < 0) || (ha < 0 && hb > 0)) kept.push_back(a + (b - a) * (ha / (ha - hb)));
    }
    // A sliver touching the line at a corner or along an edge covers no pixel.
    if (kept.size() < 3) kept.clear();
    return kept;
}

} // namespace wr
