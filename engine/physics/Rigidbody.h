#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <optional>

namespace wr {

// Axes a body may not move along or turn about, as flags (the mainstream engines' values).
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool hasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flags)) == static_cast<std::uint8_t>(flags);
}

// A body that the world's Physics moves in its fixed steps. A kinematic body goes only
// where movePosition and moveRotation send it. Any other body integrates its velocity,
// gravity and angular velocity with the frozen axes held still, and a falling body lands
// on the ground plane, on the top of a solid box collider below its own solid colliders,
// or on a terrain collider's ground at the highest point under them (coming up onto it
// when sunk in). That is all the dynamics there is: bodies pass through walls and through
// each other, never bounce, slide or tip over; a turned box carries a body at the top of
// its bounding box, and spheres and capsules carry nothing.
class Rigidbody final : public Component {
public:
    WR_COMPONENT_TYPE

    bool isKinematic = false;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Vec3 velocity{};        // metres per second, world axes
    Vec3 angularVelocity{}; // degrees per second about the world axes

    // Taken at the next fixed step, exactly: frozen axes hold only against velocity and
    // gravity, as in the mainstream engines.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

private:
    friend class Physics;

    // A body appearing or going changes which body the colliders below it belong to.
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    std::optional<Vec3> pendingPosition_;
    std::optional<Quat> pendingRotation_;
};

} // namespace wr
