/*
 * Computes the scale factor from the current settings and screen size on each call, falling back
 * to 1 when the inputs give no usable ratio.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include <cmath>

namespace wr {

WR_DEFINE_COMPONENT(CanvasScaler)

float CanvasScaler::scaleFactorFor(Vec2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        if (scaleFactor > 0) return scaleFactor;
        reportBadSetting(fmt::format("scale factor {} is not positive", scaleFactor));
        return 1;
    }
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        reportBadSetting(
            fmt::format("reference resolution {}x{} has no area", referenceResolution.x, referenceResolution.y));
        return 1;
    }
    // Not reported, as the settings are not at fault; the logarithms below need positive ratios.
    if (screenSize.x <= 0 || screenSize.y <= 0) return 1;
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float match = clamp01(matchWidthOrHeight);
    // A 1600x600 screen against 800x600 has logs 1 and 0; a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

// Layout asks for the factor many times a frame; one line per scaler is enough.
void CanvasScaler::reportBadSetting(const std::string& problem) const {
    // Both kinds of problem share the flag, so after one is logged the other stays silent.
    if (reportedBadSetting_) return;
    reportedBadSetting_ = true;
    log().write(fmt::format("CanvasScaler {}: {}; using scale 1", gameObject().path(), problem));
}

} // namespace wr
