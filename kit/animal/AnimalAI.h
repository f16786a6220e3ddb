#pragma once

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace wr {

class AnimalController;
class ControllerInput;
class GameObject;
class Mountable;
class NavMeshAgent;
class TargetPointProvider;
class Transform;

// The navigation AI of an animal the player does not control, by the nature of the
// AnimalController on its object. It asks the game's TargetPointProvider (AnimalEvents)
// for the player, flee points and the fear test; without a provider nothing is near.
//  - Harmful: at every decision its target is the provider's getPlayerTransform; it
//    runs after it and, within the controller's attackRange (measured along the ground),
//    holds the attack input and faces it.
//  - Fearful: a veryFearFullAnimal is afraid whenever it has no flee point; any other
//    becomes afraid when it takes damage. Afraid and idle, it runs to getRandomTransform;
//    while running, once needToFear is false it drops its target and is no longer afraid.
//  - PartnerParentFollower (a young animal): walks after setTarget's target, keeping
//    followDistance, running to catch up from far away; stands without one.
//  - Calmful: wanders (random points on the mesh near home, with pauses), or walks
//    after a target given by setTarget.
// Harmful animals without the player and fearful ones with nowhere to flee wander too.
//
// The NavMeshAgent on the same object walks the animal at the controller's ground speed
// (set by the AI: walk to wander, run to chase, flee and catch up); the controller shows
// the walk from the motion. Decisions are taken every thinkInterval seconds of scaled
// time, the first at a random point of the interval so that a herd spreads its work over
// frames. The AI leaves the animal alone while it is dead, ridden, driven by the player
// (its ControllerInput enabled) or the AI is disabled.
class AnimalAI final : public Component {
public:
    WR_COMPONENT_TYPE

    enum class Activity { Idle, Wandering, Chasing, Attacking, Fleeing, Following };

    float thinkInterval = 0.25f; // seconds of scaled time between decisions
    float wanderRadius = 15.0f;  // metres around home; 0 stands instead of wandering
    float minWanderPause = 2.0f; // seconds of scaled time at each wander point
    float maxWanderPause = 6.0f;
    float followDistance = 2.0f; // metres kept from a followed target
    // Metres beyond followDistance at which a follower runs instead of walking.
    float catchUpDistance = 6.0f;
    // Metres a moving target may go before the path to it is found again.
    float repathDistance = 1.0f;

    // The one a follower (or a calm animal) walks after; null clears it. Harmful and
    // fearful animals choose their own target at each decision.
    void setTarget(Transform* target);
    Transform* target() const;
    bool isAfraid() const { return afraid_; }
    Activity activity() const { return activity_; }
    // Where wandering centres: the animal's position when the AI started.
    Vec3 home() const { return home_; }
    void setHome(Vec3 home) { home_ = home; }
    // One decision now, out of turn.
    void think();

private:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    bool findParts();
    void listenForDamage();
    bool leftAlone() const;
    void decideHarmful(AnimalController& animal, TargetPointProvider* provider);
    void decideFearful(AnimalController& animal, TargetPointProvider* provider);
    void decideFollowing(AnimalController& animal, GameObject& followed);
    void wander(AnimalController& animal);
    void goTo(AnimalController& animal, Vec3 position, float stoppingDistance, int groundSpeed);
    bool arrived() const;
    void stopMoving();
    void halt();
    void faceTarget(AnimalController& animal, float deltaTime);
    void onDamaged();

    Ref<AnimalController> animal_;
    Ref<NavMeshAgent> agent_;
    Ref<ControllerInput> input_;
    Ref<Mountable> mount_;
    Ref<GameObject> target_;
    Connection damaged_;
    Activity activity_ = Activity::Idle;
    Vec3 home_{};
    Vec3 pathGoal_{};
    double pauseUntil_ = 0; // scaled seconds
    float untilThink_ = 0;  // scaled seconds
    bool afraid_ = false;
    bool leftAloneBefore_ = false;
    bool reportedMissingParts_ = false;
};

} // namespace wr
