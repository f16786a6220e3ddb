#pragma once

#include "engine/core/Component.h"

namespace wr {

// The root of a screen-space overlay of UI: its rectangle is the whole screen, in units of
// the scale factor (one unit is scaleFactor() pixels). A canvas under another canvas is
// laid out and drawn as part of the outer one; only root canvases use sortOrder.
class Canvas final : public Component {
public:
    WR_COMPONENT_TYPE

    // Root canvases draw in ascending order; equal orders draw in hierarchy order.
    int sortOrder = 0;

    // From the canvas scaler on this object, 1 without one.
    float scaleFactor() const;
    // True when no canvas encloses this one.
    bool isRootCanvas() const;

private:
    void onEnable() override;
    void onDisable() override;
};

} // namespace wr
