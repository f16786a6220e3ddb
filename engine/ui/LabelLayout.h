#pragma once

#include "engine/ui/Rect.h"

#include <string_view>
#include <vector>

namespace wr {

// About how wide `words` come out at `fontSize` in the UI's sans font, a little over rather
// than under, so a box sized by it neither wraps nor crowds its neighbours.
float estimatedTextWidth(std::string_view words, int fontSize);

// Labels moved apart so that no two overlap by more than touching. They are placed in the
// order given, so the first ones keep the places they want: each takes the free place
// nearest its own, searched in whole steps of `step` up and down, then also sideways by
// half its width. A label with no free place within reach keeps the place it wanted.
std::vector<Rect> separateLabels(const std::vector<Rect>& wanted, float step);

// Whether two rectangles share more than an edge.
bool overlaps(const Rect& a, const Rect& b);

} // namespace wr
