#pragma once

#include <algorithm>

namespace wr {

// The least value of `at(t)` for t in [0, 1], where `at` is convex in t: the distance from a
// point sliding along a segment to a convex solid (a box, a triangle) is. A golden-section
// search; 40 rounds narrow t to 1e-8 of the segment, and it stops early at a zero (touching).
template <typename F>
float leastAlongSegment(F&& at) {
    constexpr float kInvPhi = 0.618034f;
    float lo = 0, hi = 1;
    float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    for (int i = 0; i < 40 && f1 + f2 > 0; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = at(x2);
        }
    }
    return std::min({f1, f2, at(0.0f), at(1.0f)});
}

} // namespace wr
