#pragma once

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/core/WorldModule.h"

namespace wr {

class World;

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The device screen as the game sees it. The front end sets the size; layout reads it on
// demand, so canvases follow a size change from the next query on.
class Screen final : public WorldModule {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    // A landscape game unless told otherwise.
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool autorotateToPortrait = false;
    bool autorotateToPortraitUpsideDown = false;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
    // Seconds of no input before the device dims, or kNeverSleep, or kSystemSetting.
    int sleepTimeout = kSystemSetting;
    // Raised by setSize when the size changes.
    Event<> sizeChanged;

    explicit Screen(World& world);

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // In pixels; a size without area is refused with a log line.
    void setSize(int width, int height);

private:
    World& world_;
    int width_ = 1280;
    int height_ = 720;
};

} // namespace wr
