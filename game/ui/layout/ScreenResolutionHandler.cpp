/*
 * Picks one width-or-height match value from the screen's aspect and allowed rotations, and
 * applies it to every canvas scaler in the world. It runs on awake; scalers created later need
 * another setCanvasScalers call.
 */
#include "game/ui/layout/ScreenResolutionHandler.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

namespace wr {

SceneInstance<ScreenResolutionHandler> ScreenResolutionHandler::Instance;

WR_DEFINE_COMPONENT(ScreenResolutionHandler, op("setCanvasScalers", &ScreenResolutionHandler::setCanvasScalers))

void ScreenResolutionHandler::awake() {
    Instance.publish(this);
    setCanvasScalers();
}

float ScreenResolutionHandler::matchFor(float aspect, ScreenRotations allowed) {
    float match = 0;
    if (allowed.landscapeLeft) {
        if (aspect > kWideLandscapeAspect) match = 1;
    } else if (allowed.landscapeRight && aspect > kWideLandscapeAspect) {
        match = 1;
    }
    // Portrait is tested last and overwrites the landscape result, so a screen that allows both
    // follows the portrait rule alone.
    if (allowed.portrait || allowed.portraitUpsideDown) match = aspect >= kWidePortraitAspect ? 1.0f : 0.0f;
    return match;
}

void ScreenResolutionHandler::setCanvasScalers() {
    const Screen& screen = world().module<Screen>();
    // Converted before dividing, as whole numbers would turn 1080 / 1920 into 0 instead of 0.5625.
    const float aspect = static_cast<float>(screen.width()) / static_cast<float>(screen.height());
    const float match = matchFor(aspect, {screen.autorotateToPortrait, screen.autorotateToPortraitUpsideDown,
                                          screen.autorotateToLandscapeLeft, screen.autorotateToLandscapeRight});
    // Inactive panels too, so a panel shown later is already scaled for this screen.
    for (CanvasScaler* scaler : world().findObjectsOfType<CanvasScaler>(true)) scaler->matchWidthOrHeight = match;
}

} // namespace wr
