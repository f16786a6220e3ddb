/*
 * Runs a critter as a machine of three phases. switchTo only records the new phase; enter does its
 * one-time set-up when update next sees the change pending. So the end of life takes effect in the
 * same frame, while a change between walking and idling waits for the next one. Nothing leads out
 * of Dying.
 */
#include "game/control/Cri_CritterBehavior.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cmath>

namespace wr {

WR_DEFINE_COMPONENT(Cri_CritterBehavior)

void Cri_CritterBehavior::awake() { animation_.reset(gameObject().getComponent<LegacyAnimation>()); }

void Cri_CritterBehavior::update() {
    const float dt = time().deltaTime();
    lifeTime -= dt;
    // lifeTime stays below zero from here on, so without the phase check dying would start afresh
    // every frame.
    if (lifeTime < 0 && phase_ != Phase::Dying) switchTo(Phase::Dying);
    if (changePending_) enter();

    switch (phase_) {
    case Phase::Moving:
        move(dt);
        if (timeInPhase_ > moveLength_ && idles) {
            switchTo(Phase::Idling);
            turning_ = false;
        }
        break;
    case Phase::Idling:
        if (timeInPhase_ > idleLength_) switchTo(Phase::Moving);
        break;
    case Phase::Dying:
        break;
    }
    // This also runs after a switch above, so the new phase starts with this frame's time already
    // counted.
    timeInPhase_ += dt;
}

void Cri_CritterBehavior::switchTo(Phase phase) {
    phase_ = phase;
    changePending_ = true;
    timeInPhase_ = 0;
}

void Cri_CritterBehavior::enter() {
    changePending_ = false;
    switch (phase_) {
    case Phase::Moving:
        // The length is drawn even without clips, so a critter with none still walks.
        moveLength_ = jittered(moveTime, moveTimeRnd);
        crossFadeToAny(moveAnims);
        chooseTurn();
        break;
    case Phase::Idling:
        crossFadeToAny(idleAnims);
        idleLength_ = jittered(idleTime, idleTimeRnd);
        break;
    case Phase::Dying:
        crossFadeToAny(deathAnims);
        world().destroy(gameObject(), timeToPerish);
        break;
    }
}

// With the defaults a new turn is drawn after 1.5 to 2.5 seconds, often before the old one is
// complete at 1 degree per second.
void Cri_CritterBehavior::chooseTurn() {
    untilTurnChange_ = jittered(turnTargetChange, turnTargetChangeRnd);
    targetAngle_ = random().range(-maxTurnAngle, maxTurnAngle);
    turnedSoFar_ = 0;
    turning_ = true;
}

void Cri_CritterBehavior::move(float dt) {
    untilTurnChange_ -= dt;
    if (untilTurnChange_ <= 0) chooseTurn();
    if (turning_) {
        // The step takes the target's sign: a target of -30 at speed 1 and dt 0.02 gives -0.02
        // degrees.
        const float step = std::copysign(turnSpeed * dt, targetAngle_);
        turnedSoFar_ += step;
        transform().setLocalRotation(transform().localRotation() * Quat::angleAxis(step, Vec3::up()));
        // Sizes are compared because both angles may be negative; the last step can overshoot
        // slightly.
        if (std::abs(turnedSoFar_) >= std::abs(targetAngle_)) turning_ = false;
    }
    transform().setLocalPosition(transform().localPosition() + transform().forward() * (moveSpeed * dt));
}

void Cri_CritterBehavior::crossFadeToAny(const std::vector<std::string>& clips) {
    LegacyAnimation* animation = animation_.get();
    // Without clips only the animation is skipped; the phases keep their timing.
    if (!animation || clips.empty()) return;
    animation->crossFade(clips[static_cast<std::size_t>(random().range(0, static_cast<int>(clips.size())))]);
}

// A value of 1 with a jitter of 0.2 gives 0.8 to 1.2.
float Cri_CritterBehavior::jittered(float value, float jitter) { return value + random().range(-jitter, jitter); }

} // namespace wr
