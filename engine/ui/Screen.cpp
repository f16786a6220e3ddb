/*
 * Accepts only a positive size that differs from the current one.
 */
#include "engine/ui/Screen.h"

#include "engine/core/World.h"

#include <fmt/format.h>

namespace wr {

Screen::Screen(World& world) : world_(world) {}

void Screen::setSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        world_.log().write(fmt::format("Screen size ignored: {}x{}", width, height));
        return;
    }
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // Raised last, so listeners that read size() get the new values.
    sizeChanged();
}

} // namespace wr
