#pragma once

#include "engine/base/Math.h"

namespace wr {

class GameObject;

// While callers move from the public local fields to the accessors below, a field is also
// callable: `t.localPosition()` reads it the way the accessor will once the fields are
// private, so new code can be written against the final API today.
struct LocalVec3 : Vec3 {
    using Vec3::Vec3;
    constexpr LocalVec3() = default;
    constexpr LocalVec3(Vec3 v) : Vec3(v) {}
    constexpr const Vec3& operator()() const { return *this; }
};

struct LocalQuat : Quat {
    constexpr LocalQuat() = default;
    constexpr LocalQuat(Quat q) : Quat(q) {}
    constexpr LocalQuat(float x_, float y_, float z_, float w_) : Quat{x_, y_, z_, w_} {}
    constexpr const Quat& operator()() const { return *this; }
};

// Local position, rotation and scale of an object; world values are derived through the
// parent chain when asked for.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    LocalVec3 localPosition{};
    LocalQuat localRotation = Quat::identity();
    LocalVec3 localScale = Vec3::one();

    void setLocalPosition(Vec3 p) { localPosition = p; }
    void setLocalRotation(Quat q) { localRotation = q; }
    void setLocalScale(Vec3 s) { localScale = s; }

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
    Vec3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation = Quat::fromEuler(degrees); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    void setPositionAndRotation(Vec3 position, Quat rotation);
    void lookAt(Vec3 worldTarget);

private:
    GameObject& owner_;
};

} // namespace wr
