/*
 * Lets one animal at a time perform the zone's action. Trigger callbacks keep a list of visitors
 * in order of entry, and update() starts the action for the first living one whose action flag is
 * set. That animal then holds the zone, turning to the zone's heading if alignment is on, until
 * its action ends or it leaves.
 */
#include "kit/animal/ActionZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "kit/animal/AnimalController.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_DEFINE_COMPONENT(ActionZone, op("removeZone", &ActionZone::removeZone))

namespace {
// Shortest turn in degrees, between -180 and 180: from 350 to 10 the difference is -340, which
// becomes 20.
float signedAngle(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return delta;
}
} // namespace

// The acting animal comes first, then the earliest visitor that still exists.
AnimalController* ActionZone::animalInZone() const {
    if (AnimalController* acting = acting_.get()) return acting;
    for (const Visitor& v : inside_)
        if (AnimalController* animal = v.animal.get()) return animal;
    return nullptr;
}

void ActionZone::invokeActionEvent(AnimalController& animal) { actionEvent.raise(animal); }

void ActionZone::removeZone(float delaySeconds) { world().destroy(gameObject(), std::max(delaySeconds, 0.0f)); }

void ActionZone::onTriggerEnter(Collider& other) {
    AnimalController* animal = other.gameObject().getComponentInParent<AnimalController>();
    // The zone's own colliders, or an animal standing on the zone's object, are no visitors.
    if (!animal || &animal->gameObject() == &gameObject()) return;
    for (Visitor& v : inside_)
        if (v.animal == animal) {
            // An animal may have several colliders, so touches are counted: with two inside, it
            // leaves only at the second exit.
            ++v.touching;
            return;
        }
    inside_.push_back({animal, 1});
}

void ActionZone::onTriggerExit(Collider& other) {
    AnimalController* animal = other.gameObject().getComponentInParent<AnimalController>();
    if (!animal) return;
    for (Visitor& v : inside_)
        if (v.animal == animal && --v.touching <= 0) {
            // This erases from the list being looped over, so the return must follow at once.
            forget(animal);
            return;
        }
}

void ActionZone::forget(const AnimalController* animal) {
    // Entries whose animal no longer exists are swept out as well.
    std::erase_if(inside_, [&](const Visitor& v) { return !v.animal || v.animal == animal; });
    if (acting_ == animal) acting_.reset();
}

void ActionZone::update() {
    if (AnimalController* acting = acting_.get()) {
        if (!acting->currentAction()) {
            acting_.reset(); // stopped by moving or death: the zone is free again
        } else {
            if (alignLeft_ > 0) align(*acting, time().deltaTime());
            return;
        }
    }
    for (const Visitor& v : inside_) {
        AnimalController* animal = v.animal.get();
        if (animal && animal->action && !animal->isDead()) {
            startAction(*animal);
            return;
        }
    }
}

void ActionZone::startAction(AnimalController& animal) {
    animal.playAction(action);
    if (!animal.currentAction()) return; // the controller refused it
    // Set before actionStarted is raised, so animalInZone() already gives its listeners this
    // animal.
    acting_.reset(&animal);
    alignLeft_ = alignAnimal ? std::max(alignTime, 0.0f) : 0.0f;
    // With no time to spread the turn over, it is made here in one step, as update() aligns only
    // while time is left.
    if (alignAnimal && alignLeft_ == 0) align(animal, 0);
    actionStarted.raise(animal);
}

// With 90 degrees to turn, 0.3 seconds left and frames of 0.1, the shares are 1/3, 1/2 and 1, so
// each frame turns 30 degrees. The rotation is rebuilt from the heading alone, which drops any
// tilt.
void ActionZone::align(AnimalController& animal, float deltaTime) {
    Transform& body = animal.transform();
    const float current = body.eulerAngles().y;
    const float remaining = signedAngle(current, transform().eulerAngles().y);
    // An even turn that ends exactly when alignTime has passed.
    const float share = alignLeft_ > deltaTime && deltaTime > 0 ? deltaTime / alignLeft_ : 1.0f;
    alignLeft_ = std::max(alignLeft_ - deltaTime, 0.0f);
    body.setRotation(Quat::angleAxis(current + remaining * share, Vec3::up()));
}

} // namespace wr
