/*
 * Moves an animal from a stick input, plays its jumps, actions, attacks and death on the animator,
 * and keeps its health. Each update() takes the input in, lets movement end a running action,
 * starts a jump or an attack, and then steers, sets the jump height and reports the speed to the
 * animator, in that order. groundY_ ties steering to jumping: moveTo keeps it at the ground under
 * the animal, and updateJump adds the height of the jump to it. Damage arrives through getDamaged,
 * which ends in die(); from then on update() does nothing.
 */
#include "kit/animal/AnimalController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/Heading.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/ControllerInput.h"
#include "kit/animal/Rider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace wr {

WR_DEFINE_COMPONENT(AnimalController, op("setSpeed", &AnimalController::setSpeed),
                    op("requestNextSpeed", &AnimalController::requestNextSpeed),
                    op("attack", &AnimalController::attack), op("stopAction", &AnimalController::stopAction),
                    op("refreshHealthBar", &AnimalController::refreshHealthBar),
                    op("isDead", &AnimalController::isDead), bindField("healthBar", &AnimalController::healthBar))

namespace {

constexpr int kWalkHash = animatorHash(AnimalController::kWalkParameter);
constexpr int kSpeedHash = animatorHash(AnimalController::kSpeedParameter);
constexpr int kJumpHash = animatorHash(AnimalController::kJumpParameter);
constexpr int kAttack1Hash = animatorHash(AnimalController::kAttack1Parameter);
constexpr int kActionHash = animatorHash(AnimalController::kActionParameter);
constexpr int kDeathHash = animatorHash(AnimalController::kDeathParameter);
constexpr int kDamagedHash = animatorHash(AnimalController::kDamagedParameter);

// Stick deflections below this read as released; the on-screen stick has its own dead zone.
constexpr float kReleasedInput = 1e-3f;
// Slower than this, in metres per second, the animator shows the animal standing.
constexpr float kStandingSpeed = 0.05f;
// How far from a step's end the mesh is looked for: a step is centimetres, so a metre
// covers slopes and edges without reaching across to other ground.
constexpr float kMeshReach = 1.0f;

// Animators are shared by many kinds of animal; setting a parameter that one lacks would
// be logged by the animator, so only what is there is driven.
Animator* withParameter(const Ref<Animator>& animator, int hash) {
    Animator* a = animator.get();
    return a && a->hasParameter(hash) ? a : nullptr;
}

// An object counts as within itself.
bool isWithin(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

} // namespace

void AnimalController::awake() {
    // Corrected before setSpeed, which refuses an unknown number and would leave the animal
    // without a speed.
    if (startSpeed < 1 || startSpeed > 3) {
        log(fmt::format("start speed {} is none of 1 (walk), 2 (trot), 3 (run); starting at walk", startSpeed));
        startSpeed = 1;
    }
    setSpeed(startSpeed);
    // A template's parts all exist by now; a hit in the frame the animal was made, before
    // start(), still plays on its animator.
    findParts();
}

void AnimalController::start() {
    findParts();
    // Taken here so that the first speed shown does not include the move to where the animal was
    // placed.
    lastPosition_ = transform().position();
    groundY_ = lastPosition_.y;
    refreshHealthBar();
}

void AnimalController::findParts() {
    animator_.reset(gameObject().getComponentInChildren<Animator>(true));
    input_.reset(gameObject().getComponent<ControllerInput>());
}

void AnimalController::update() {
    if (dead_) return;
    const float dt = time().deltaTime();
    // Without an enabled ControllerInput, movement_ keeps what setMovementInput last gave it.
    if (auto* in = input_.get(); in && in->isActiveAndEnabled()) movement_ = in->readMovement();
    // Comes before steering, so the animal moves off in the same frame in which the action ends.
    if (action_ && !isMovementReleased()) stopAction();

    // One press gives one jump: jumpHeld_ stays set until the input is released. A press made in
    // the air or during an action is not marked as used, so if still held it starts a jump once
    // that is over.
    if (!jump) {
        jumpHeld_ = false;
    } else if (!jumpHeld_ && !airborne_ && !action_) {
        jumpHeld_ = true;
        airborne_ = true;
        jumpTime_ = 0;
        groundY_ = transform().position().y;
        if (auto* a = withParameter(animator_, kJumpHash)) a->setBool(kJumpHash, true);
    }
    // May be held: attack() itself keeps to the cooldown.
    if (attack1) attack();
    // With time stopped nothing moves, and updateAnimator would divide by zero.
    if (dt <= 0) return;
    if (!action_) steer(dt);
    updateJump(dt);
    updateAnimator(dt);
}

void AnimalController::setSpeed(int speed) {
    float value = 0;
    switch (speed) {
    case 1:
        value = walkSpeed;
        break;
    case 2:
        value = trotSpeed;
        break;
    case 3:
        value = runSpeed;
        break;
    default:
        log(fmt::format("no ground speed {} (1 walk, 2 trot, 3 run)", speed));
        return;
    }
    speedFlag_ = speed;
    currentSpeed_ = value;
}

// Goes from walk to run, then trot, then walk. The exact comparisons hold because setSpeed copies
// these very fields into currentSpeed_.
void AnimalController::requestNextSpeed() {
    if (currentSpeed_ == walkSpeed) {
        setSpeed(3);
    } else if (currentSpeed_ == runSpeed) {
        setSpeed(2);
    } else if (currentSpeed_ == trotSpeed) {
        setSpeed(1);
    }
}

void AnimalController::setMovementInput(Vec2 input) {
    // Each axis is limited by itself, so a full diagonal has a length of about 1.41; a value that
    // is not finite counts as released.
    auto clampAxis = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
    movement_ = {clampAxis(input.x), clampAxis(input.y)};
}

bool AnimalController::isMovementReleased() const { return movement_.length() <= kReleasedInput; }

// An empty result means steering relative to the animal itself: x turns it and y drives it
// forwards or back.
std::optional<Vec3> AnimalController::cameraDirection(Vec2 input) const {
    const ControllerInput* in = input_.get();
    if (!in || !in->isActiveAndEnabled() || !in->cameraBased) return std::nullopt;
    const Transform* camera = in->cameraTransform();
    if (!camera) return std::nullopt;
    Vec3 forward = flat(camera->forward());
    // A camera looking straight down has no horizontal forward; its up points ahead then.
    if (forward.lengthSquared() < 1e-6f) forward = flat(camera->up());
    const Vec3 right = flat(camera->right());
    // Both axes are brought to unit length, so the camera's tilt does not slow the animal; the
    // length of the result is how far the stick is pushed.
    return forward.normalized() * input.y + right.normalized() * input.x;
}

void AnimalController::steer(float dt) {
    if (isMovementReleased()) return;
    Transform& t = transform();
    Quat rotation;
    float travel = 0;
    if (const auto direction = cameraDirection(movement_)) {
        // Capped so that a diagonal push is no faster than a straight one.
        const float amount = std::min(1.0f, direction->length());
        if (amount <= kReleasedInput) return;
        rotation = turnTowards(t.rotation(), *direction, turnSpeed * dt);
        travel = currentSpeed_ * amount * dt;
    } else {
        rotation = turnBy(t.rotation(), movement_.x * turnSpeed * dt);
        // Backing up is a walk whatever the ground speed.
        travel = movement_.y * (movement_.y < 0 ? std::min(walkSpeed, currentSpeed_) : currentSpeed_) * dt;
    }
    t.setRotation(rotation);
    // Travel follows the new facing rather than the stick, so an animal told to go sideways walks
    // an arc while it turns.
    if (travel != 0) moveTo(t.position() + rotation * Vec3::forward() * travel);
}

// Without a mesh every target is accepted as it stands; with one, an empty result means no ground
// within reach.
std::optional<Vec3> AnimalController::groundPoint(World& world, Vec3 target) {
    Navigation* navigation = world.findModule<Navigation>();
    if (!navigation || !navigation->hasMesh()) return target;
    return navigation->samplePosition(target, kMeshReach);
}

std::optional<Vec3> AnimalController::groundPoint(World& world, Vec3 target, NavFooting& footing) {
    Navigation* navigation = world.findModule<Navigation>();
    if (!navigation || !navigation->hasMesh()) return target;
    const Vec3 reach{kMeshReach, kMeshReach, kMeshReach};
    // The search reach is given per axis, so a point off by 0.8 on two axes would pass although it
    // is 1.13 m away; the distance test drops it.
    if (const auto found = navigation->mesh()->nearestPointFrom(footing, target, reach);
        found && distance(*found, target) <= kMeshReach)
        return found;
    return std::nullopt;
}

void AnimalController::moveTo(Vec3 target) {
    // Something else may have moved the animal since (a teleport, an agent).
    if (!airborne_) groundY_ = transform().position().y;
    // Looked for at the ground, not at the height of a jump.
    const auto ground = groundPoint(world(), {target.x, groundY_, target.z}, groundFooting_);
    // The edge of the mesh acts as a wall: the step is dropped and the animal stays where it is.
    if (!ground) return;
    groundY_ = ground->y;
    // In the air the height is left to updateJump, while groundY_ already follows the ground
    // below, so a jump over a slope lands on it.
    const float y = airborne_ ? transform().position().y : ground->y;
    transform().setPosition({ground->x, y, ground->z});
}

void AnimalController::updateJump(float dt) {
    if (!airborne_) return;
    jumpTime_ += dt;
    // Keeps a duration of 0 from dividing by zero; such a jump is over within a frame or so.
    const float duration = std::max(jumpDuration, 1e-3f);
    Vec3 p = transform().position();
    if (jumpTime_ >= duration) {
        airborne_ = false;
        p.y = groundY_;
        if (auto* a = withParameter(animator_, kJumpHash)) a->setBool(kJumpHash, false);
    } else {
        const float s = jumpTime_ / duration;
        // A parabola that is 0 at both ends and jumpHeight in the middle: a quarter of the way
        // through it gives 4 * 0.25 * 0.75, or 0.75 of the height.
        p.y = groundY_ + 4.0f * jumpHeight * s * (1.0f - s);
    }
    transform().setPosition(p);
}

void AnimalController::updateAnimator(float dt) {
    // Measured from the transform, so a walk by a navigation agent or an AI shows too.
    const Vec3 p = transform().position();
    const float speed = flat(p - lastPosition_).length() / dt;
    lastPosition_ = p;
    Animator* a = animator_.get();
    if (!a) return;
    // Set every frame, so looked up once per controller rather than by name each time.
    if (a->controller() != slots_.controller) {
        slots_.controller = a->controller();
        slots_.walk = a->parameterIndex(kWalkHash, AnimatorParameterType::Bool);
        slots_.speed = a->parameterIndex(kSpeedHash, AnimatorParameterType::Float);
    }
    if (slots_.walk) a->setBoolAt(*slots_.walk, speed > kStandingSpeed);
    if (slots_.speed) a->setFloatAt(*slots_.speed, speed);
}

void AnimalController::playAction(ActionKind kind) {
    if (dead_) return;
    // The input is used up here, so one press does not start a second action.
    action = false;
    action_ = kind;
    // Shifted by one because 0 tells the animator that no action runs.
    if (auto* a = withParameter(animator_, kActionHash)) a->setInteger(kActionHash, static_cast<int>(kind) + 1);
}

void AnimalController::stopAction() {
    if (!action_) return;
    action_.reset();
    if (auto* a = withParameter(animator_, kActionHash)) a->setInteger(kActionHash, 0);
}

void AnimalController::getDamaged(const DamageValues& damage) {
    // Written as a negation so that a NaN amount is turned away along with zero and negative ones.
    if (dead_ || !(damage.amount > 0)) return;
    health = std::max(0.0f, health - damage.amount);
    refreshHealthBar();
    if (health > 0)
        if (auto* a = withParameter(animator_, kDamagedHash)) a->setTrigger(kDamagedHash);
    // Raised before die(), so listeners hear the killing hit too, with health already lowered but
    // the death not yet carried out.
    damageTaken.raise(damage.amount);
    if (health <= 0) die();
}

void AnimalController::die() {
    if (dead_) return;
    // Set first, so that anything below that leads back to die() or getDamaged() returns at once.
    dead_ = true;
    health = 0;
    stopAction();
    movement_ = {};
    if (auto* a = withParameter(animator_, kDeathHash)) a->setBool(kDeathHash, true);
    if (GameObject* bar = healthBarFrame()) bar->setActive(false);
    if (auto* agent = gameObject().getComponentInChildren<NavMeshAgent>(true)) agent->resetPath();
    // Raised last, when the action, path and health bar have been dealt with.
    world().module<AnimalEvents>().animalDied.raise(*this);
}

void AnimalController::refreshHealthBar() {
    GameObject* fill = healthBar.get();
    if (!fill) return;
    Vec3 s = fill->transform().localScale();
    // The bar is scaled by its share of full health: 30 of 120 gives 0.25. A total of 0 shows an
    // empty bar instead of dividing by zero.
    s.x = totalHealth > 0 ? clamp01(health / totalHealth) : 0.0f;
    fill->transform().setLocalScale(s);
}

GameObject* AnimalController::healthBarFrame() const {
    GameObject* fill = healthBar.get();
    if (!fill) return nullptr;
    GameObject* frame = fill->parent();
    // The fill's parent is taken as the frame to hide, unless it is the animal's own object, as
    // hiding that would take the animal with it.
    return frame && frame != &gameObject() ? frame : fill;
}

bool AnimalController::attack() {
    if (dead_) return false;
    const double now = time().time();
    if (now < nextAttackTime_) return false;
    // The cooldown starts with the swing, hit or miss, and true means that a swing was made, not
    // that it hit.
    nextAttackTime_ = now + attackCooldown;
    if (auto* a = withParameter(animator_, kAttack1Hash)) a->setTrigger(kAttack1Hash);
    if (Damageable* target = findAttackTarget()) target->getDamaged({attackDamage});
    return true;
}

Damageable* AnimalController::findAttackTarget() const {
    Physics* physics = world().findModule<Physics>();
    if (!physics) return nullptr;
    const Vec3 origin = transform().position();
    const Vec3 ahead = flat(transform().forward());
    Damageable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Collider* collider : physics->overlapSphere(origin, attackRange, kAllLayers, false)) {
        Damageable* victim = findDamageable(collider->gameObject());
        Component* body = victim ? victim->asComponent() : nullptr;
        // Its own body parts and its own rider are not targets.
        if (!body || isWithin(body->gameObject(), gameObject())) continue;
        if (auto* animal = dynamic_cast<AnimalController*>(victim); animal && animal->isDead()) continue;
        // A rider in the saddle is hurt through the animal under them.
        if (auto* rider = body->gameObject().getComponent<Rider>(); rider && rider->isMounted()) continue;
        // Measured along the ground to the nearest point of the collider's bounds, so a large body
        // counts from its near side, not its centre.
        const Vec3 toward = flat(collider->bounds().closestPoint(origin) - origin);
        const float d = toward.length();
        // Only the half circle ahead is hit. A body at no distance has no direction to test and
        // stays in.
        if (d > 1e-4f && dot(toward, ahead) < 0) continue;
        if (d < bestDistance) {
            bestDistance = d;
            best = victim;
        }
    }
    return best;
}

} // namespace wr
