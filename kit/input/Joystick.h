#pragma once

#include "engine/base/Math.h"
#include "engine/core/WorldModule.h"

#include <string>
#include <string_view>
#include <vector>

namespace wr {

class World;

// The player's two steering axes, each -1..1: "Horizontal" (right positive) and
// "Vertical" (forward positive). The on-screen stick, the front end's keyboard and the
// script runner write them; the riding and walking controls read them. Reached as
// world.module<Joystick>(); a newly loaded scene starts with both centred.
class Joystick final : public WorldModule {
public:
    static constexpr std::string_view kHorizontal = "Horizontal";
    static constexpr std::string_view kVertical = "Vertical";

    explicit Joystick(World& world) : world_(world) {}

    // Unknown names read 0 and are ignored on write; either is logged once per name.
    float getAxis(std::string_view name) const;
    // Clamped to -1..1.
    void setAxis(std::string_view name, float value);
    // (Horizontal, Vertical).
    Vec2 value() const { return {horizontal_, vertical_}; }
    void setValue(Vec2 value);
    void release() { horizontal_ = vertical_ = 0; }

    static bool isAxis(std::string_view name) { return name == kHorizontal || name == kVertical; }

private:
    void sceneLoaded() override { release(); }
    void warnUnknown(std::string_view name) const;

    World& world_;
    float horizontal_ = 0;
    float vertical_ = 0;
    mutable std::vector<std::string> warned_;
};

} // namespace wr
