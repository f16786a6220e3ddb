#pragma once

#include "engine/base/Math.h"

#include <cstdint>

namespace wr {

class GameObject;
class Transform;

// Told when a transform it watches may have moved in the world: its own local values
// changed, a parent's did, or it was put under another parent. Each watched transform
// carries one watcher and a tag the watcher chose, so it can find its own record of it.
class TransformWatcher {
public:
    virtual void transformMoved(std::uint32_t tag, bool reparented) = 0;

protected:
    ~TransformWatcher() = default;
};

// Local position, rotation and scale of an object. World values come from the parent
// chain and are kept until something in the chain changes: a change marks the transform
// and everything below it stale, and stops at a part already stale (everything below a
// stale transform is stale too), so a moving object costs its own subtree once, and a
// still one nothing.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        changed();
    }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        if (q == localRotation_) return;
        localRotation_ = q;
        changed();
    }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        if (s == localScale_) return;
        localScale_ = s;
        changed();
    }

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 position() const {
        refresh();
        return worldPosition_;
    }
    void setPosition(Vec3 world);
    Quat rotation() const {
        refresh();
        return worldRotation_;
    }
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
    Vec3 lossyScale() const {
        refresh();
        return worldScale_;
    }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    void setPositionAndRotation(Vec3 position, Quat rotation);
    void lookAt(Vec3 worldTarget);

    // True until the world values are next read after a change in the chain.
    bool worldStale() const { return stale_; }

    // One watcher at a time; null stops watching. The watcher hears of every move from
    // now on, and of none made before.
    void watch(TransformWatcher* watcher, std::uint32_t tag) {
        watcher_ = watcher;
        watchTag_ = tag;
    }
    TransformWatcher* watcher() const { return watcher_; }
    std::uint32_t watchTag() const { return watchTag_; }

private:
    friend class World;

    void changed() {
        if (!stale_) markStale();
    }
    void markStale();
    // The object was put under another parent: everything at and below it is stale and
    // its watchers hear of the new chain, stale or not.
    void reparented();
    void refresh() const {
        if (stale_) recompute();
    }
    void recompute() const;

    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_ = Quat::identity();
    Vec3 localScale_ = Vec3::one();
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_ = Quat::identity();
    mutable Vec3 worldScale_ = Vec3::one();
    mutable bool stale_ = true;
    TransformWatcher* watcher_ = nullptr;
    std::uint32_t watchTag_ = 0;
};

} // namespace wr
