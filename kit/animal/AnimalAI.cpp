/*
 * Decides what an animal does while the player is not steering it, and walks it there through its
 * NavMeshAgent. update() counts down to think(), which makes sure the parts are found, steps back
 * while something else has charge of the animal, and otherwise hands over to the decision for its
 * nature. The decisions share activity_, which tells the next one what was going on, so it has to
 * change together with the path, attack input or flee point that belongs to it. Movement goes
 * through goTo and stopMoving; an attack is only requested, by holding attack1 on the controller.
 */
#include "kit/animal/AnimalAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/Heading.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/ControllerInput.h"
#include "kit/animal/Mountable.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wr {

WR_DEFINE_COMPONENT(AnimalAI, op("think", &AnimalAI::think))

namespace {
constexpr int kWalk = 1;
constexpr int kRun = 3;
// The agent halts stoppingDistance short give or take rounding; this keeps an arrival
// from being missed by a hair.
constexpr float kArrivalSlack = 0.05f;
// A chaser stops this share of its attack range short, so that it ends up in reach.
constexpr float kChaseStopShare = 0.75f;
constexpr float kFleeStoppingDistance = 1.0f;
constexpr float kWanderStoppingDistance = 0.5f;
// How far from a random wander point the mesh is looked for.
constexpr float kWanderSampleReach = 2.0f;
} // namespace

void AnimalAI::setTarget(Transform* target) { target_.reset(target ? &target->gameObject() : nullptr); }

Transform* AnimalAI::target() const {
    GameObject* t = target_.get();
    return t ? &t->transform() : nullptr;
}

void AnimalAI::start() {
    home_ = transform().position();
    input_.reset(gameObject().getComponent<ControllerInput>());
    mount_.reset(gameObject().getComponent<Mountable>());
    if (findParts()) listenForDamage();
    // With an interval of 0 there is no wait, and a decision falls in every frame.
    untilThink_ = thinkInterval > 0 ? random().range(0.0f, thinkInterval) : 0.0f;
}

// The first enable comes before start, which finds the controller; later ones listen here.
void AnimalAI::onEnable() { listenForDamage(); }

// While disabled the animal hears no damage. afraid_ is kept, so a frightened animal can take
// flight again once enabled.
void AnimalAI::onDisable() {
    damaged_.disconnect();
    halt();
}

// Reached from start, onEnable and think alike; the connected() test keeps one hit from being
// handled twice.
void AnimalAI::listenForDamage() {
    if (AnimalController* animal = animal_.get(); animal && !damaged_.connected())
        damaged_ = animal->damageTaken.connect([this](float) { onDamaged(); });
}

// Tried again at each decision, so a controller or agent added later is picked up. The decision
// methods dereference agent_ unchecked and rely on think() having passed this test.
bool AnimalAI::findParts() {
    if (!animal_) animal_.reset(gameObject().getComponent<AnimalController>());
    if (!agent_) agent_.reset(gameObject().getComponent<NavMeshAgent>());
    if (animal_ && agent_) return true;
    if (!reportedMissingParts_)
        log().write(fmt::format("AnimalAI on {} needs an AnimalController and a NavMeshAgent on its object; it "
                                "stands still",
                                gameObject().path()));
    reportedMissingParts_ = true;
    return false;
}

void AnimalAI::update() {
    AnimalController* animal = animal_.get();
    if (!animal) return;
    const float dt = time().deltaTime();
    untilThink_ -= dt;
    if (untilThink_ <= 0) {
        // The overshoot is carried over: at an interval of 0.25, a timer at -0.05 restarts at 0.2.
        // After a long frame, say -0.75, it restarts at 0, so missed decisions are dropped rather
        // than made up in a burst.
        untilThink_ = std::max(untilThink_ + thinkInterval, 0.0f);
        think();
    }
    // Done every frame, since turning only at decisions would be jerky.
    if (activity_ == Activity::Attacking) faceTarget(*animal, dt);
}

bool AnimalAI::leftAlone() const {
    const AnimalController* animal = animal_.get();
    if (!animal || animal->isDead()) return true;
    if (const ControllerInput* input = input_.get(); input && input->isActiveAndEnabled()) return true;
    const Mountable* mount = mount_.get();
    return mount && mount->isMounted();
}

void AnimalAI::think() {
    if (!findParts()) return;
    listenForDamage();
    if (leftAlone()) {
        // Once, so that a rider's or the player's steering is not undone every decision.
        if (!leftAloneBefore_) halt();
        leftAloneBefore_ = true;
        return;
    }
    // Cleared so that the next time the animal is taken over, halt() runs once more.
    leftAloneBefore_ = false;
    AnimalController& animal = *animal_;
    TargetPointProvider* provider = world().module<AnimalEvents>().targetPointProvider();
    switch (animal.animalNature) {
    case AnimalNature::Harmful:
        decideHarmful(animal, provider);
        break;
    case AnimalNature::Fearful:
        decideFearful(animal, provider);
        break;
    case AnimalNature::Calmful:
    case AnimalNature::PartnerParentFollower:
        if (GameObject* followed = target_.get()) {
            decideFollowing(animal, *followed);
        } else if (animal.animalNature == AnimalNature::Calmful) {
            wander(animal);
        } else {
            stopMoving();
            activity_ = Activity::Idle;
        }
        break;
    }
}

void AnimalAI::decideHarmful(AnimalController& animal, TargetPointProvider* provider) {
    Transform* player = provider ? provider->getPlayerTransform(transform()) : nullptr;
    setTarget(player);
    if (!player) {
        // The controller goes on attacking for as long as attack1 is held, so it is let go before
        // wandering off.
        animal.attack1 = false;
        wander(animal);
        return;
    }
    // On the ground: the mesh lifts the animal's feet a little off the player's.
    const Vec3 gap = player->position() - transform().position();
    if (std::sqrt(gap.x * gap.x + gap.z * gap.z) <= animal.attackRange) {
        stopMoving();
        animal.attack1 = true;
        activity_ = Activity::Attacking;
        return;
    }
    animal.attack1 = false;
    // With a range of 2 the agent aims to stop at 1.5, well inside the distance at which the next
    // decision attacks.
    goTo(animal, player->position(), animal.attackRange * kChaseStopShare, kRun);
    activity_ = Activity::Chasing;
}

void AnimalAI::decideFearful(AnimalController& animal, TargetPointProvider* provider) {
    if (activity_ == Activity::Fleeing) {
        if (!provider || !provider->needToFear(transform())) {
            setTarget(nullptr);
            stopMoving();
            afraid_ = false;
            activity_ = Activity::Idle;
            return;
        }
        const GameObject* point = target_.get();
        // A flight under way is left to finish; only a lost or reached point leads on to choosing
        // another.
        if (point && !arrived()) return;
        setTarget(nullptr);
        activity_ = Activity::Idle; // still afraid: a fresh point below
    }
    if (animal.veryFearFullAnimal) afraid_ = true;
    // Fear without a point to run to falls through to wandering, and a point is asked for again at
    // the next decision.
    if (afraid_)
        if (Transform* point = provider ? provider->getRandomTransform(transform()) : nullptr) {
            setTarget(point);
            goTo(animal, point->position(), kFleeStoppingDistance, kRun);
            activity_ = Activity::Fleeing;
            return;
        }
    wander(animal);
}

void AnimalAI::decideFollowing(AnimalController& animal, GameObject& followed) {
    const Vec3 at = followed.transform().position();
    const float gap = distance(transform().position(), at);
    activity_ = Activity::Following;
    // The slack matches the agent's own inexact stop. With the default distances the animal stands
    // up to 2.05 m, walks up to 8 m and runs beyond that.
    if (gap <= followDistance + kArrivalSlack) {
        stopMoving();
        return;
    }
    goTo(animal, at, followDistance, gap > followDistance + catchUpDistance ? kRun : kWalk);
}

// Goes round from Idle to Wandering and back to Idle for a pause. Reaching the point, or losing
// the path to it, starts the pause.
void AnimalAI::wander(AnimalController& animal) {
    NavMeshAgent& agent = *agent_;
    if (activity_ == Activity::Wandering) {
        if (agent.hasPath() && !arrived()) return;
        stopMoving();
        // The inner max keeps the range in order when maxWanderPause is set below minWanderPause;
        // the pause is then minWanderPause.
        pauseUntil_ = time().time() + random().range(minWanderPause, std::max(minWanderPause, maxWanderPause));
    } else if (activity_ != Activity::Idle) {
        stopMoving(); // a chase or a flight has just ended
    }
    activity_ = Activity::Idle;
    if (wanderRadius <= 0 || time().time() < pauseUntil_) return;

    const float angle = random().range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // The square root spreads the points evenly over the disc rather than at its centre.
    const float reach = wanderRadius * std::sqrt(random().value());
    // With a radius of 15, a random value of 0.25 gives a reach of 7.5: a quarter of the points
    // fall in the inner half, which has a quarter of the area. The point is at home's height, so
    // ground much higher or lower is not found.
    const Vec3 point = home_ + Vec3{std::cos(angle) * reach, 0, std::sin(angle) * reach};
    const auto onMesh = world().module<Navigation>().samplePosition(point, kWanderSampleReach);
    if (!onMesh) return; // off the mesh: another point at the next decision
    goTo(animal, *onMesh, kWanderStoppingDistance, kWalk);
    // Without a path the animal stays Idle, and the next decision tries another point instead of
    // taking this one as reached and pausing.
    if (agent.hasPath()) activity_ = Activity::Wandering;
}

void AnimalAI::goTo(AnimalController& animal, Vec3 position, float stoppingDistance, int groundSpeed) {
    NavMeshAgent& agent = *agent_;
    const bool speedChanged = (groundSpeed == kRun && !animal.isRun()) || (groundSpeed == kWalk && !animal.isWalk());
    if (speedChanged) animal.setSpeed(groundSpeed);
    // Speed and stopping distance are set before the early return below, so a follower can break
    // into a run on the path it already has.
    agent.speed = animal.currentSpeed();
    agent.stoppingDistance = stoppingDistance;
    // Measured from the goal of the last path, not from the last decision, so small moves add up:
    // with a repathDistance of 1, a target creeping 0.4 m per decision gets a new path at the
    // third.
    if (agent.hasPath() && distance(position, pathGoal_) <= repathDistance) return;
    pathGoal_ = position;
    agent.setDestination(position);
}

bool AnimalAI::arrived() const {
    const NavMeshAgent& agent = *agent_;
    return !agent.hasPath() || agent.remainingDistance() <= agent.stoppingDistance + kArrivalSlack;
}

void AnimalAI::stopMoving() {
    if (NavMeshAgent* agent = agent_.get(); agent && agent->hasPath()) agent->resetPath();
}

// Needs neither part to be present. activity_ is read before it is reset: attack1 is released only
// if this AI was holding it, and only a flee point is dropped, so a followed target is still there
// afterwards.
void AnimalAI::halt() {
    stopMoving();
    if (AnimalController* animal = animal_.get(); animal && activity_ == Activity::Attacking) animal->attack1 = false;
    if (activity_ == Activity::Fleeing) setTarget(nullptr);
    activity_ = Activity::Idle;
}

void AnimalAI::faceTarget(AnimalController& animal, float deltaTime) {
    const GameObject* t = target_.get();
    if (!t) return;
    const Vec3 toward = t->transform().position() - transform().position();
    // A target straight above or below gives no heading to turn to.
    if (toward.x * toward.x + toward.z * toward.z < 1e-8f) return;
    transform().setRotation(turnTowards(transform().rotation(), toward, animal.turnSpeed * deltaTime));
}

void AnimalAI::onDamaged() {
    const AnimalController* animal = animal_.get();
    if (!animal || animal->animalNature != AnimalNature::Fearful || animal->isDead()) return;
    afraid_ = true;
    untilThink_ = 0; // a hit is answered at once, not at the next turn
}

} // namespace wr
