#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace wr {

class Physics;
class Rigidbody;

// A solid of its object for ray casts, overlap queries and trigger contacts, placed by the
// object's world transform, scale included. While enabled on an active object it takes
// part in the world's Physics.
class Collider : public Component {
public:
    // A trigger reports bodies that enter and leave it (onTriggerEnter / onTriggerExit on
    // both objects' components) and stops nothing.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);

    // An axis-aligned box around the solid where it is now.
    Bounds bounds() const;
    // The nearest Rigidbody on this object or a parent; null when there is none.
    Rigidbody* attachedRigidbody() const;
    // This collider alone, where it is now; the direction need not be unit length.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity());

    // The solid in world space, from the authored shape and the object's transform.
    virtual ColliderShape worldShape() const = 0;

protected:
    Collider() = default;

    void onEnable() override;
    void onDisable() override;
    // Tells Physics that worldShape() would now give another solid, so that a still
    // collider costs nothing a step until one of its values is set.
    void shapeChanged();

private:
    friend class Physics;

    bool isTrigger_ = false;
    std::int32_t slot_ = -1; // in Physics' list while registered
    std::uint32_t id_ = 0;   // fresh for each registration; 0 while out
};

} // namespace wr
