#include "kit/animal/HitMark.h"

#include "engine/core/World.h"
#include "engine/visual/MeshRenderer.h"

#include <cmath>

namespace wr {

namespace {

constexpr Color kHitMarkColor{0.12f, 0.1f, 0.08f, 1};

// A turn that stands the primitive's up axis along `normal`.
Quat uprightOn(Vec3 normal) {
    Vec3 along = cross(Vec3::right(), normal);
    if (along.lengthSquared() < 1e-6f) along = cross(Vec3::forward(), normal);
    return Quat::lookRotation(along.normalized(), normal);
}

} // namespace

GameObject& leaveHitMark(World& world, const RaycastHit& hit) {
    const Vec3 normal = hit.normal.lengthSquared() > 0 ? hit.normal.normalized() : Vec3::up();
    // A cylinder two units high: a hundredth of that is a disc.
    GameObject& mark = createPrimitive(world, "HitMark", PrimitiveShape::Cylinder, hit.point + normal * kHitMarkLift,
                                       {kHitMarkSize, 0.01f, kHitMarkSize}, kHitMarkColor);
    mark.transform().setLocalRotation(uprightOn(normal));
    world.destroy(mark, kHitMarkSeconds);
    return mark;
}

} // namespace wr
