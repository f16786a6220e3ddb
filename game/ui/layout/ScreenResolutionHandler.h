#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneInstance.h"

namespace wr {

struct ScreenRotations {
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeLeft = false;
    bool landscapeRight = false;
};

// Chooses for every canvas scaler of the scene whether it follows the screen's width or
// its height, from the screen's aspect ratio and the rotations the game allows.
class ScreenResolutionHandler final : public Component {
public:
    WR_COMPONENT_TYPE
    static SceneInstance<ScreenResolutionHandler> Instance;

    float referenceAspectRatio = 0.66f; // authored, not read

    void setCanvasScalers();

    // 0 follows the width, 1 the height. When portrait rotations are allowed they decide,
    // whatever the landscape ones say.
    static float matchFor(float aspect, ScreenRotations allowed);

    static constexpr float kWideLandscapeAspect = 1.35f; // wider than this follows the height
    static constexpr float kWidePortraitAspect = 0.69f;  // this wide or wider follows the height

private:
    void awake() override;
};

} // namespace wr
