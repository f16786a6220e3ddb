#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

#include <string>

namespace wr {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Decides the scale factor of the canvas on its object. It is read whenever layout is
// asked for, so a new screen size or a new match takes effect at once.
class CanvasScaler final : public Component {
public:
    WR_COMPONENT_TYPE

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize: pixels per canvas unit.
    float scaleFactor = 1;
    // ScaleWithScreenSize: the screen the layout was authored for, in pixels.
    Vec2 referenceResolution{800, 600};
    // 0 follows the width, 1 the height; between, the two ratios are blended on a log
    // scale, so a screen twice as wide and half as high at 0.5 keeps the factor 1.
    float matchWidthOrHeight = 0;

    // A factor that is not positive or a reference without area is bad data: logged
    // once, and the factor is 1.
    float scaleFactorFor(Vec2 screenSize) const;

private:
    void reportBadSetting(const std::string& problem) const;

    mutable bool reportedBadSetting_ = false;
};

} // namespace wr
