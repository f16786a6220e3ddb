/*
 * Holds two steering values that are clamped on every write and read back by name. A name that
 * matches neither axis ends in warnUnknown, so it shows up in the log instead of failing.
 */
#include "kit/input/Joystick.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace wr {

namespace {
// A NaN from a broken input source would otherwise stick and poison every move.
float clampAxis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
} // namespace

float Joystick::getAxis(std::string_view name) const {
    if (name == kHorizontal) return horizontal_;
    if (name == kVertical) return vertical_;
    warnUnknown(name);
    return 0;
}

void Joystick::setAxis(std::string_view name, float value) {
    if (name == kHorizontal) {
        horizontal_ = clampAxis(value);
    } else if (name == kVertical) {
        vertical_ = clampAxis(value);
    } else {
        warnUnknown(name);
    }
}

// Each axis is clamped on its own, so (1, 1) is kept as it is, with a length of about 1.41.
void Joystick::setValue(Vec2 value) {
    horizontal_ = clampAxis(value.x);
    vertical_ = clampAxis(value.y);
}

void Joystick::warnUnknown(std::string_view name) const {
    // Reads can come every frame, so names already reported are remembered, in a mutable list
    // because getAxis is const.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    world_.log().write("Joystick has no axis \"" + std::string(name) + "\" (axes: Horizontal, Vertical)");
}

} // namespace wr
