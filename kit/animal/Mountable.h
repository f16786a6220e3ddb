#pragma once

#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace wr {

class AnimalController;
class GameObject;
class Rider;
class Transform;

// Makes an animal rideable. The mounted state is set by the Rider; each change raises
// this mount's own event first and then the world's (AnimalEvents::mounted / dismounted),
// both with the animal's controller. The two are one fact heard at two ranges: the mount's
// own event is for listeners of this one animal (set up with the scene), the world's for
// the game's managers, which hear every mount and rely on hearing after the mount's own.
// An inactive mount cannot be mounted (the garage switches it off while an animal is
// being replaced).
class Mountable final : public Component {
public:
    WR_COMPONENT_TYPE

    bool active = true;
    // Where the rider sits; none: the animal's own object.
    Ref<GameObject> mountPoint;

    OwnedSignal<Mountable, AnimalController&> onMounted;
    OwnedSignal<Mountable, AnimalController&> onDismounted;

    bool isMounted() const { return mounted_; }
    // No calls at all when the state is already `mounted`.
    void setMounted(bool mounted);
    // Active, not mounted, on an active object, with a live animal.
    bool canBeMounted() const;

    // On this object or below it.
    AnimalController* animal() const;
    Transform& seat() const;
    // The rider on it or climbing on; null otherwise.
    Rider* rider() const { return rider_.get(); }
    // Set by the Rider while it climbs on and rides; null when it leaves.
    void setRider(Rider* rider);

private:
    bool mounted_ = false;
    Ref<Rider> rider_;
};

} // namespace wr
