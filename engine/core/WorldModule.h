#pragma once

namespace wr {

// A service of a world with its own per-frame work (physics, tweens, navigation, UI
// input). Made on first use; the world calls these hooks at their places in the frame.
class WorldModule {
public:
    virtual ~WorldModule() = default;

    virtual void fixedStep() {}      // after the components' fixed updates
    virtual void update() {}         // after the components' updates
    virtual void lateUpdate() {}     // after the components' late updates
    virtual void sceneUnloading() {} // before the old scene's objects are torn down
    virtual void sceneLoaded() {}    // after the new scene's objects are awake
};

} // namespace wr
