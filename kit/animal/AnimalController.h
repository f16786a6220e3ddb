#pragma once

#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "kit/animal/AnimalKinds.h"
#include "kit/animal/Damageable.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace wr {

struct AnimatorController;

class Animator;
class ControllerInput;
class GameObject;
class World;

// The locomotion of one animal, on its root object: ground speeds, steering by a movement
// input (the player's joystick through ControllerInput, or an AI), staying on the
// navigation mesh, a jump arc, an attack on what is in reach in front, the eat / drink /
// swim actions, health and death. Drives the animal's Animator through the parameters
// below, each only when the animator's controller has it.
//
// Inputs are plain flags that buttons, AIs and scripts set and clear: `jump` starts one
// jump when it becomes set while grounded (holding it does not jump again); `attack1`
// attacks whenever the cooldown allows while it is set; `action` asks for the action of
// the zone the animal stands in and stays set until a zone takes it (playAction).
class AnimalController final : public Component, public Damageable {
public:
    WR_COMPONENT_TYPE

    static constexpr std::string_view kWalkParameter = "Walk";       // bool: moving on the ground
    static constexpr std::string_view kSpeedParameter = "Speed";     // float: ground speed now, m/s
    static constexpr std::string_view kJumpParameter = "_Jump";      // bool: in the air
    static constexpr std::string_view kAttack1Parameter = "Attack1"; // trigger: one attack
    static constexpr std::string_view kActionParameter = "Action";   // int: 0 none, else ActionKind + 1
    static constexpr std::string_view kDeathParameter = "Death";     // bool: dead
    static constexpr std::string_view kDamagedParameter = "Damaged"; // trigger: one hit survived

    AnimalName animalName = AnimalName::Horse1;
    AnimalNature animalNature = AnimalNature::Calmful;
    bool veryFearFullAnimal = false;
    // The fill of the animal's own world-space bar, scaled on x by health / totalHealth.
    // Its parent is the whole bar, which is shown and hidden (the fill itself when it has
    // no parent of its own below the animal).
    Ref<GameObject> healthBar;
    float totalHealth = 100;
    float health = 100;

    // Ground speeds in metres per second of scaled time; speed 1 is walk, 2 trot, 3 run.
    float walkSpeed = 1.5f;
    float trotSpeed = 4.0f;
    float runSpeed = 8.0f;
    int startSpeed = 1;        // applied when the controller wakes
    float turnSpeed = 180.0f;  // degrees per second at full steering
    float jumpHeight = 1.5f;   // metres at the top of the arc
    float jumpDuration = 0.8f; // seconds from take-off to landing
    float attackDamage = 10.0f;
    float attackRange = 2.0f;    // metres from the animal's position to the victim's body
    float attackCooldown = 1.0f; // seconds between two attacks

    bool jump = false;
    bool attack1 = false;
    bool action = false;

    // After a hit was taken from health, with its amount; not raised once dead. Its death
    // is announced to the game by AnimalEvents::animalDied.
    OwnedSignal<AnimalController, float> damageTaken;

    // 1 walk, 2 trot, 3 run: that flag on, the other two off, the current ground speed
    // that value. Anything else is logged and ignored.
    void setSpeed(int speed);
    // Walk goes to run, run to trot, trot to walk, by comparing the current ground speed
    // with the three configured values; when it equals none of them nothing changes.
    void requestNextSpeed();
    bool isWalk() const { return speedFlag_ == 1; }
    bool isTrot() const { return speedFlag_ == 2; }
    bool isRun() const { return speedFlag_ == 3; }
    float currentSpeed() const { return currentSpeed_; }
    // Sets the ground speed directly, leaving the flags as they are (a stamina rule, say).
    void setCurrentSpeed(float metresPerSecond) { currentSpeed_ = metresPerSecond; }

    // x steers (right positive), y goes forward; each -1..1. Camera-relative when the
    // enabled ControllerInput on this object says so and a camera is known, else
    // relative to the animal: x turns it, y moves it along its forward axis.
    void setMovementInput(Vec2 input);
    Vec2 movementInput() const { return movement_; }
    // No steering: the stick is centred (or the AI asks for no move).
    bool isMovementReleased() const;
    bool isJumping() const { return airborne_; }

    // Enters the action's animator state and takes the action input (clears `action`).
    // Called by the action zone the animal stands in when it sees the action input. The
    // action lasts until stopAction, a movement input or death.
    void playAction(ActionKind kind);
    void stopAction();
    std::optional<ActionKind> currentAction() const { return action_; }

    // Takes the amount from health (not below 0), updates the bar, plays the hit and
    // raises damageTaken; at 0 the animal dies. A dead animal takes no more damage.
    void getDamaged(const DamageValues& damage) override;
    bool isDead() const { return dead_; }
    // Sets the bar's x scale from health / totalHealth, after health was set directly.
    void refreshHealthBar();
    // The whole bar (see healthBar); null without one.
    GameObject* healthBarFrame() const;

    // One attack now if the cooldown allows: the attack animation, and the damage to the
    // nearest Damageable in reach in front (another live animal, or a rider on foot), found
    // by its solid colliders within attackRange; triggers are not bodies.
    // False when the cooldown holds it back or the animal is dead; a swing at nothing is
    // still an attack.
    bool attack();
    Damageable* findAttackTarget() const;

    Animator* animator() const { return animator_.get(); }

    // Where a walker that heads for `target` ends up: on the navigation mesh when the world
    // has one (sliding along its edges; none when nothing of it is within a metre), else
    // `target` itself. Shared with the rider's walking.
    static std::optional<Vec3> groundPoint(World& world, Vec3 target);
    // The same for a point that moves a little at a time; `polygon` (0 at first) keeps the
    // mesh polygon of the last answer, so most answers need no search.
    static std::optional<Vec3> groundPoint(World& world, Vec3 target, NavFooting& footing);

private:
    void awake() override;
    void start() override;
    void update() override;

    void findParts();
    void steer(float deltaTime);
    void moveTo(Vec3 target);
    void updateJump(float deltaTime);
    void updateAnimator(float deltaTime);
    void die();
    // The world direction of a camera-relative input; none when steering is animal-relative.
    std::optional<Vec3> cameraDirection(Vec2 input) const;

    Ref<Animator> animator_;
    Ref<ControllerInput> input_;
    Vec2 movement_{};
    int speedFlag_ = 0; // 1..3, 0 before waking
    float currentSpeed_ = 0;
    Vec3 lastPosition_{}; // where the last update left the animal, for its ground speed
    std::optional<ActionKind> action_;
    bool dead_ = false;
    bool airborne_ = false;
    bool jumpHeld_ = false; // the jump flag was set when the current or last jump began
    float jumpTime_ = 0;
    float groundY_ = 0;
    NavFooting groundFooting_;
    // Where the per-frame animator values live in the controller they were found for.
    struct AnimatorSlots {
        const AnimatorController* controller = nullptr;
        std::optional<std::size_t> walk, speed;
    };
    AnimatorSlots slots_;       // under the animal at its last step; 0 when not known
    double nextAttackTime_ = 0; // scaled seconds
};

} // namespace wr
