/*
 * Carries a component's requests to its object and its world, which provide the services, routines
 * and delayed calls. The component keeps the lists of its own routine slots and call ids and
 * passes them along, so the schedulers know which work belongs to it. Access to the world goes
 * through object_, which starts null and must be set before these methods are used.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include "engine/base/TypeName.h"

#include <typeinfo>

namespace wr {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
Log& Component::log() const { return world().log(); }

void Component::log(std::string_view message) const {
    std::string line = typeName();
    line += " on ";
    line += object_->path();
    line += ": ";
    line += message;
    world().log().write(line);
}

std::string Component::typeName() const {
    // unnamed() is one shared object, so comparing addresses tells whether a type was declared;
    // otherwise typeid gives the class of the actual object.
    return &type() != &ComponentType::unnamed() ? type().name() : className(typeid(*this));
}
Time& Component::time() const { return world().time(); }
Random& Component::random() const { return world().random(); }
PrefsStore& Component::prefs() const { return world().prefs(); }
Resources& Component::resources() const { return world().resources(); }

// The base versions mark the phase as not overridden; the world then stops calling it.
void Component::update() { skipsPhase_[kUpdate] = true; }
void Component::fixedUpdate() { skipsPhase_[kFixedUpdate] = true; }
void Component::lateUpdate() { skipsPhase_[kLateUpdate] = true; }

void Component::setEnabled(bool enabled) {
    // Setting the current value again does nothing. On a change the flag is stored first, so
    // settle sees the new wish.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    world().settle(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed() && object_->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine routine) {
    // An inactive object gets an empty handle and a log line. enabled_ is not checked, so a
    // disabled component on an active object can still start routines.
    if (destroyed() || !object_->activeInHierarchy()) {
        log().write("Routine not started: " + object_->path() + " is inactive");
        return {};
    }
    World::CallScope scope(world());
    return world().routines().start(std::move(routine), *this, routineSlots_);
}

void Component::stopRoutine(RoutineHandle& handle) {
    world().routines().stop(handle);
    handle = {};
}

void Component::stopAllRoutines() { world().routines().stopAll(routineSlots_); }

void Component::invoke(std::string_view operation, float delay) {
    world().delayedCalls().schedule(*this, delayedCalls_, operation, delay, 0, false);
}

void Component::invokeRepeating(std::string_view operation, float delay, float rate) {
    world().delayedCalls().schedule(*this, delayedCalls_, operation, delay, rate, true);
}

void Component::cancelInvoke(std::string_view operation) { world().delayedCalls().cancel(delayedCalls_, operation); }
void Component::cancelInvoke() { world().delayedCalls().cancelAll(delayedCalls_); }
bool Component::isInvoking(std::string_view operation) const {
    return world().delayedCalls().isPending(delayedCalls_, operation);
}
// The list alone is enough: a one-shot call's id leaves it before the call runs, and a cancelled
// call's id leaves at once.
bool Component::isInvoking() const { return !delayedCalls_.empty(); }

const Operation* Component::boundOperation(const MethodKey& method) const {
    const Operation* op = type().find(method);
    if (!op) log("a delayed call names a method that is not one of its bound operations");
    return op;
}

} // namespace wr
