#pragma once

#include "engine/base/Color.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <string_view>

namespace wr {

enum class CameraClearFlags : std::uint8_t { Skybox, SolidColor, DepthOnly };

// A view into the scene from its object's transform, looking along its forward axis.
class Camera final : public Component {
public:
    WR_COMPONENT_TYPE

    // The tag that makes a camera the main one.
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f; // metres
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f}; // for SolidColor, and behind a missing sky
    float depth = 0;                                     // cameras draw in increasing depth, later ones over earlier

    // The first camera, in the order they were enabled, that is enabled on an active
    // object tagged kMainCameraTag; null when there is none.
    static Camera* main(World& world);

private:
    void onEnable() override;
    void onDisable() override;
};

} // namespace wr
