#include "kit/animal/MountAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/Mountable.h"

namespace wr {

WR_DEFINE_COMPONENT(MountAI, op("stop", &MountAI::stop))

namespace {
// The agent halts exactly stoppingDistance short, give or take rounding; without this
// slack the arrival could be missed by a hair and never reported.
constexpr float kMountArrivalSlack = 0.01f;
} // namespace

// The agent's rest pose is taken before the agent first places itself on the mesh.
void MountAI::awake() { findAgent(); }

AnimalController* MountAI::animal() {
    if (!animal_) animal_.reset(gameObject().getComponentInChildren<AnimalController>(true));
    return animal_.get();
}

Mountable* MountAI::mount() {
    if (!mount_) mount_.reset(gameObject().getComponent<Mountable>());
    return mount_.get();
}

void MountAI::findAgent() {
    NavMeshAgent* agent = gameObject().getComponentInChildren<NavMeshAgent>(true);
    agent_.reset(agent);
    if (!agent) return;
    agentRestPosition_ = agent->transform().localPosition();
    agentRestRotation_ = agent->transform().localRotation();
}

void MountAI::callAnimal(Transform& target, bool call) {
    if (call) {
        setTarget(&target);
    } else {
        stop();
    }
}

void MountAI::setTarget(Transform* target) {
    if (!target) {
        stop();
        return;
    }
    target_.reset(&target->gameObject());
    hasPath_ = false;
    arrivedAtTarget_ = false;
    if (!ridden()) headFor(target->position());
}

void MountAI::stop() {
    target_.reset();
    hasPath_ = false;
    arrivedAtTarget_ = false;
    if (NavMeshAgent* agent = agent_.get()) agent->resetPath();
}

Transform* MountAI::target() const {
    GameObject* t = target_.get();
    return t ? &t->transform() : nullptr;
}

bool MountAI::ridden() {
    const Mountable* m = mount();
    return m && m->isMounted();
}

void MountAI::headFor(Vec3 position) {
    // A target can be set before start() runs (the garage sets it on a just-woken animal).
    if (!agent_) findAgent();
    NavMeshAgent* agent = agent_.get();
    pathTarget_ = position;
    if (!agent) {
        if (!warnedNoAgent_) {
            warnedNoAgent_ = true;
            log().write("MountAI on " + gameObject().path() + " has no NavMeshAgent on it or below: it cannot walk");
        }
        return;
    }
    agent->stoppingDistance = stoppingDistance;
    if (AnimalController* a = animal(); a && a->currentSpeed() > 0) agent->speed = a->currentSpeed();
    hasPath_ = agent->setDestination(position);
}

void MountAI::update() {
    Transform* t = target();
    if (!t || ridden()) return;
    const Vec3 at = t->position();
    if (!hasPath_ || distance(at, pathTarget_) > repathDistance) headFor(at);
    NavMeshAgent* agent = agent_.get();
    if (!hasPath_ || !agent || !agent->hasPath()) return;
    // The game changes the animal's speed while it walks (to run, once it has arrived).
    if (AnimalController* a = animal(); a && a->currentSpeed() > 0) agent->speed = a->currentSpeed();

    const float remaining = agent->remainingDistance();
    if (remaining <= stoppingDistance + kMountArrivalSlack) {
        if (!arrivedAtTarget_) {
            arrivedAtTarget_ = true;
            targetPositionArrived.raise(at);
        }
        if (!arrivalNotified_) {
            arrivalNotified_ = true;
            if (AnimalController* a = animal()) world().module<AnimalEvents>().mountArrived.raise(*a);
        }
    } else if (remaining > stoppingDistance + repathDistance) {
        arrivedAtTarget_ = false;
    }
}

void MountAI::lateUpdate() { followAgent(); }

void MountAI::followAgent() {
    NavMeshAgent* agent = agent_.get();
    if (!agent || &agent->gameObject() == &gameObject()) return;
    Transform& lead = agent->transform();
    if (lead.localPosition() == agentRestPosition_ && lead.localRotation() == agentRestRotation_) return;
    // The agent walked its child object; the animal takes the step and the child goes
    // back to its place on the animal.
    const Vec3 leadPosition = lead.position();
    const Quat leadRotation = lead.rotation();
    Transform& body = transform();
    body.setRotation(leadRotation * agentRestRotation_.inverse());
    lead.setLocalPosition(agentRestPosition_);
    lead.setLocalRotation(agentRestRotation_);
    body.setPosition(body.position() + (leadPosition - lead.position()));
}

} // namespace wr
