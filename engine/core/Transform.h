#pragma once

#include "engine/base/Math.h"

namespace wr {

class GameObject;

// Local position, rotation and scale of an object; world values are derived through the
// parent chain when asked for.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition{};
    Quat localRotation = Quat::identity();
    Vec3 localScale = Vec3::one();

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
