#pragma once

#include "engine/base/Math.h"
#include "engine/render/ControlShortcuts.h"
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace wr {

// The keys, listed over a dimmed screen while F1 has it shown: steering, then each shortcut
// with the control it presses, then the overlay's own key. Sized to the screen's height.
std::vector<UiItem> helpOverlayItems(const std::vector<ControlShortcut>& shortcuts, Vec2 screenSize);

} // namespace wr
