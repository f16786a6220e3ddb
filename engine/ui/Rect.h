#pragma once

#include "engine/base/Math.h"

namespace wr {

// An axis-aligned rectangle: (x, y) is its minimum corner. On screen that is the
// bottom-left corner, in pixels, with y growing upwards.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open, so a point on the edge two neighbours share belongs to one of them only.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace wr
