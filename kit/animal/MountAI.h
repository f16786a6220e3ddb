#pragma once

#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace wr {

class AnimalController;
class GameObject;
class Mountable;
class NavMeshAgent;
class Transform;

// Walks a mountable animal to a target on the navigation mesh through a NavMeshAgent on
// the animal or in its children (an agent on a child leads and the animal follows it).
// It follows the target while it moves, at the animal's current ground speed, and rests
// within stoppingDistance of it. While the animal is ridden it does nothing.
class MountAI final : public Component {
public:
    WR_COMPONENT_TYPE

    float stoppingDistance = 1.5f; // metres; also given to the agent
    // Metres a target must move before the path to it is found again.
    float repathDistance = 0.5f;

    // Each time the animal comes within stoppingDistance of a target, with the target's
    // position then (the garage compares it with where it sent the animal).
    OwnedSignal<MountAI, Vec3> targetPositionArrived;

    // call: walk to `target` (the rider, when the player calls the animal); otherwise stop.
    void callAnimal(Transform& target, bool call);
    // Null stops.
    void setTarget(Transform* target);
    void stop();
    Transform* target() const;
    NavMeshAgent* agent() const { return agent_.get(); }

private:
    void awake() override;
    void update() override;
    void lateUpdate() override;

    void findAgent();
    AnimalController* animal();
    Mountable* mount();
    bool ridden();
    void headFor(Vec3 position);
    void followAgent();

    Ref<GameObject> target_;
    Ref<NavMeshAgent> agent_;
    Ref<AnimalController> animal_;
    Ref<Mountable> mount_;
    Vec3 pathTarget_{};
    bool hasPath_ = false;
    bool arrivedAtTarget_ = false; // per target; rearmed when it gets away again
    bool arrivalNotified_ = false; // AnimalEvents::mountArrived, once in this component's life
    bool warnedNoAgent_ = false;
    // An agent on a child: its pose relative to the animal, restored after each follow.
    Vec3 agentRestPosition_{};
    Quat agentRestRotation_ = Quat::identity();
};

} // namespace wr
