/*
 * Takes a character from walking with the joystick to sitting on an animal and back. Mounting
 * begins in beginMounting(), which claims the mount and switches off the rider's own agent; a
 * routine then walks and climbs frame by frame, while mountAtOnce() goes straight to
 * finishMounting(). Until the rider sits, the attempt can fall through, and abandonMounting()
 * gives back the claim and the agent. mounting_ marks the routine under way and mounted_ the
 * seated rider, while mount_ serves both phases, and dismount() ends either.
 */
#include "kit/animal/Rider.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/ControllerInput.h"
#include "kit/animal/MountAI.h"
#include "kit/animal/Mountable.h"
#include "kit/input/Joystick.h"

#include <cmath>
#include <limits>

namespace wr {

// The cast picks the overload without parameters, since the name alone is ambiguous.
WR_DEFINE_COMPONENT(Rider, op("startMounting", static_cast<bool (Rider::*)()>(&Rider::startMounting)),
                    op("dismount", &Rider::dismount), op("playCallAnimalClip", &Rider::playCallAnimalClip))

namespace {

// Drops pitch and roll, so a rider leaving an animal on a slope stands upright.
Quat yawOnly(const Quat& rotation) { return Quat::angleAxis(rotation.eulerAngles().y, Vec3::up()); }

ControllerInput* inputOf(Mountable& mount) {
    AnimalController* animal = mount.animal();
    return animal ? animal->gameObject().getComponent<ControllerInput>() : nullptr;
}

} // namespace

void Rider::start() {
    if (!audioSource) audioSource.reset(gameObject().getComponent<AudioSource>());
    ownAgent_.reset(gameObject().getComponent<NavMeshAgent>());
}

void Rider::update() {
    if (!walkOnFoot || mounted_ || isMounting()) return;
    walkWithJoystick(time().deltaTime());
}

// Only a mounting under way is undone; a rider already seated stays mounted.
void Rider::onDisable() {
    // Deactivation has stopped the routine; what it had begun is undone here.
    if (isMounting()) abandonMounting();
}

bool Rider::startMounting() {
    if (mounted_ || isMounting()) return false;
    const Vec3 here = transform().position();
    Mountable* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (Mountable* m : world().findObjectsOfType<Mountable>()) {
        if (!m->canBeMounted()) continue;
        const float d = distance(here, m->transform().position());
        // A mount exactly at mountReach still counts, and of two equally near the first one found
        // is kept.
        if (d <= mountReach && d < nearestDistance) {
            nearest = m;
            nearestDistance = d;
        }
    }
    return nearest && startMounting(*nearest);
}

bool Rider::startMounting(Mountable& mount) {
    if (mounted_ || isMounting() || !mount.canBeMounted()) return false;
    beginMounting(mount);
    mounting_ = startRoutine(mountRoutine(Ref<Mountable>(&mount)));
    // beginMounting() has already claimed the mount and switched the agent off, so a routine that
    // did not start must be undone like one that was broken off.
    if (!mounting_) {
        abandonMounting();
        return false;
    }
    return true;
}

bool Rider::mountAtOnce(Mountable& mount) {
    if (mounted_ || isMounting() || !mount.canBeMounted()) return false;
    beginMounting(mount);
    finishMounting(mount);
    return true;
}

void Rider::beginMounting(Mountable& mount) {
    // Claiming the mount before the walk makes canBeMounted() refuse other riders until this one
    // sits or gives up.
    mount_.reset(&mount);
    mount.setRider(this);
    // The animal stands still for its rider.
    if (auto* ai = mount.gameObject().getComponent<MountAI>()) ai->stop();
    if (AnimalController* animal = mount.animal()) animal->setMovementInput({});
    holdOwnWalking();
}

// canBeMounted() would not do here: it refuses a mount that has a rider, and by now that rider is
// this one.
bool Rider::stillMountable(const Mountable& mount) const {
    const AnimalController* animal = mount.animal();
    return mount.active && !mount.isMounted() && mount.rider() == this && mount.gameObject().activeInHierarchy() &&
           animal && !animal->isDead();
}

Routine Rider::mountRoutine(Ref<Mountable> mountRef) {
    for (;;) {
        // Looked up again after every wait, because the mount may be destroyed or become unfit
        // between two frames.
        Mountable* mount = mountRef.get();
        if (!keepMounting(mount)) co_return;
        Transform& t = transform();
        const Vec3 toward = flat(mount->transform().position() - t.position());
        const float gap = toward.length();
        if (gap <= climbDistance) break;
        const float rest = gap - climbDistance;
        // With a gap of 3 m, climbDistance 1, walkSpeed 2 and a 0.02 s frame, rest is 2 m and the
        // step 0.04 m. The cap by rest keeps a long frame from carrying the rider past the
        // climbing point.
        const float step = std::min(walkSpeed * time().deltaTime(), rest);
        t.setRotation(Quat::angleAxis(yawDegrees(toward), Vec3::up()));
        if (const auto ground = AnimalController::groundPoint(world(), t.position() + toward * (step / gap)))
            t.setPosition(*ground);
        // The step that covers the rest ends the walk: measured again, the gap may stay a
        // rounding above the climb distance, and a step of that size moves nothing.
        if (step >= rest) break;
        co_await NextFrame{};
    }
    const Vec3 from = transform().position();
    // The seat is read anew each frame, so the climb ends on it even if the animal moves. After
    // 0.25 s of a 0.5 s climb the rider is halfway; the clamp holds the last frame at the seat
    // when it overshoots. A climbDuration of 0 skips the loop, and with it the division.
    for (float climbed = 0; climbed < climbDuration;) {
        co_await NextFrame{};
        Mountable* mount = mountRef.get();
        if (!keepMounting(mount)) co_return;
        climbed += time().deltaTime();
        transform().setPosition(lerp(from, mount->seat().position(), clamp01(climbed / climbDuration)));
    }
    Mountable* mount = mountRef.get();
    if (!keepMounting(mount)) co_return;
    finishMounting(*mount);
}

bool Rider::keepMounting(Mountable* mount) {
    if (mount && stillMountable(*mount)) return true;
    // Called from inside the routine, which ends itself by returning; stopping it from
    // here would destroy the frame that is running.
    mounting_ = {};
    abandonMounting();
    return false;
}

void Rider::finishMounting(Mountable& mount) {
    // Cleared first, so listeners told further down find isMounting() false.
    mounting_ = {};
    lastMount_.reset(&mount);
    // Must be read before setParent() replaces it; dismount() puts the rider back under this
    // parent.
    footParent_.reset(gameObject().parent());
    gameObject().setParent(&mount.seat().gameObject(), false);
    transform().setLocalPosition(Vec3::zero());
    transform().setLocalRotation(Quat::identity());
    if (ControllerInput* input = inputOf(mount)) {
        input->setEnabled(true);
    } else {
        log().write("Rider mounted " + mount.gameObject().path() +
                    ", which has no ControllerInput: the joystick "
                    "cannot steer it");
    }
    holdOwnWalking();
    // Set before the mount's events are raised, so their listeners already get this mount from
    // getMount().
    mounted_ = true;
    // The mount's state, then the game's "mounting ended": the game's health manager ties
    // the rider to the animal only after its input managers have switched to it.
    mount.setMounted(true);
    world().module<AnimalEvents>().mountingEnded.raise(mount);
}

void Rider::abandonMounting() {
    // keepMounting() empties the handle before it calls here, so the routine is stopped only when
    // the call comes from outside it.
    if (mounting_) stopRoutine(mounting_);
    mounting_ = {};
    // The claim is dropped only if it is still this rider's, so that another rider's is left
    // alone.
    if (Mountable* mount = mount_.get(); mount && mount->rider() == this) mount->setRider(nullptr);
    mount_.reset();
    releaseOwnWalking();
}

void Rider::dismount() {
    if (isMounting()) {
        abandonMounting();
        return;
    }
    if (!mounted_) return;
    // May be null if the mount has gone; the rider then gets off where it is, keeps its own
    // heading, and no events are raised.
    Mountable* mount = mount_.get();
    Vec3 standAt = transform().position();
    Quat facing = yawOnly(transform().rotation());
    if (mount) {
        const Transform& m = mount->transform();
        facing = yawOnly(m.rotation());
        // Minus right is the animal's left. With the animal at x = 5, its right along +x and an
        // offset of 1.2, the rider stands at x = 3.8; ground found there replaces the point,
        // otherwise it is used as it is.
        standAt = m.position() - (facing * Vec3::right()) * dismountOffset;
        if (const auto ground = AnimalController::groundPoint(world(), standAt)) standAt = *ground;
    }
    // The reverse of mounting: off the seat, the animal's input off, own walking back;
    // then the mount's state; then the game's "dismounting ended".
    GameObject* parent = footParent_.get();
    footParent_.reset();
    gameObject().setParent(parent, true);
    transform().setPositionAndRotation(standAt, facing);
    if (mount)
        if (ControllerInput* input = inputOf(*mount)) input->setEnabled(false);
    releaseOwnWalking();
    // The rider's own state is cleared before the mount's events, so listeners see it on foot.
    // lastMount_ is kept, and still names the animal.
    mounted_ = false;
    mount_.reset();
    if (!mount) return;
    // Cleared before setMounted(false) raises its events, so a listener finds the mount without a
    // rider and free to be mounted again.
    mount->setRider(nullptr);
    mount->setMounted(false);
    world().module<AnimalEvents>().dismountingEnded.raise(*mount);
}

// mount_ is also set during the walk and climb, so mounted_ decides whether it counts as ridden.
Mountable* Rider::getMount() const { return mounted_ ? mount_.get() : nullptr; }

void Rider::playCallAnimalClip() {
    if (AudioSource* source = audioSource.get(); source && callAnimalClip) source->playOneShot(callAnimalClip);
}

void Rider::holdOwnWalking() {
    // Mounting calls this at its start and again at its end. Without this test the second call
    // would find the agent already off, record it so, and leave it off after dismounting.
    if (agentHeld_) return;
    agentHeld_ = true;
    // An agent left on would pull the rider off the seat towards its own path.
    NavMeshAgent* agent = ownAgent_.get();
    agentWasEnabled_ = agent && agent->enabled();
    if (agentWasEnabled_) agent->setEnabled(false);
}

void Rider::releaseOwnWalking() {
    if (!agentHeld_) return;
    agentHeld_ = false;
    // An agent that was off before mounting stays off.
    if (NavMeshAgent* agent = ownAgent_.get(); agent && agentWasEnabled_) agent->setEnabled(true);
}

void Rider::walkWithJoystick(float dt) {
    const Vec2 stick = world().module<Joystick>().value();
    if (dt <= 0 || stick.length() <= 1e-3f) return;
    Transform& t = transform();
    // Half steering at 180 degrees per second over 0.02 s turns the rider by 1.8 degrees.
    const float yaw = t.eulerAngles().y + stick.x * turnSpeed * dt;
    const Quat rotation = Quat::angleAxis(yaw, Vec3::up());
    t.setRotation(rotation);
    if (stick.y == 0) return;
    // The step uses the new heading, and a negative stick.y walks backwards. Where no ground is
    // found the rider has turned but stays in place.
    if (const auto ground = AnimalController::groundPoint(world(), t.position() + rotation * Vec3::forward() *
                                                                                      (stick.y * walkSpeed * dt)))
        t.setPosition(*ground);
}

} // namespace wr
