#pragma once

#include "engine/base/Math.h"

#include <vector>

namespace wr {

// The part of the screen (clip space, -1..1 each way) where the view looks above the
// horizon, as the corners of a convex polygon in order: the screen's square cut by the line
// where the view ray's height, `centre + x * right + y * up`, is 0. Empty when the view
// looks only below the horizon.
std::vector<Vec2> aboveHorizon(float centre, float right, float up);

} // namespace wr
