#pragma once

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace wr {

class Collider;
class GameObject;
class Log;
class PrefsStore;
class Random;
class Resources;
class Time;
class Transform;
class World;

// Where a component is in its life. Only the world moves it from one to the next: awake
// once, then onEnable and onDisable in turns, then onDestroy.
enum class ComponentState : std::uint8_t {
    Created,   // attached; awake has not run
    Awake,     // awake ran; never enabled since
    Enabled,   // onEnable ran and onDisable has not yet
    Disabled,  // onDisable ran after an onEnable
    Destroyed, // torn down; handles to it read empty
};

// Behaviour attached to a scene object. The world calls the lifecycle hooks in the order
// of the engine contract; a component overrides the ones it needs.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    virtual const ComponentType& type() const { return ComponentType::unnamed(); }
    // The declared type's name, or the class's own for a component that declares none: the
    // name log lines give it.
    std::string typeName() const;

    // The component's own wish; whether its onEnable has run is state().
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, not destroyed, and its object active with all its parents.
    bool isActiveAndEnabled() const;
    ComponentState state() const { return state_; }
    bool started() const { return started_; }
    bool destroyed() const { return state_ == ComponentState::Destroyed; }

    // Timed routines, owned by this component: they stop when its object is deactivated or
    // destroyed, or when stopped here.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

    // Delayed calls of one of this component's bound operations, in scaled time. They keep
    // their schedule while the object is inactive or the component disabled.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float rate);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;
    bool isInvoking() const;

    // The same, naming the operation by its method, so the name is written once, in the
    // type's table: `invoke(&GameController::StopTime, 0.5f)`. A method that is not bound
    // is logged and nothing is scheduled.
    template <typename T, typename R>
    void invoke(R (T::*method)(), float delay) {
        static_assert(std::is_base_of_v<Component, T>);
        if (const Operation* op = boundOperation(MethodKey(method))) invoke(op->name, delay);
    }
    template <typename T, typename R>
    void invokeRepeating(R (T::*method)(), float delay, float rate) {
        static_assert(std::is_base_of_v<Component, T>);
        if (const Operation* op = boundOperation(MethodKey(method))) invokeRepeating(op->name, delay, rate);
    }
    template <typename T, typename R>
    void cancelInvoke(R (T::*method)()) {
        if (const Operation* op = boundOperation(MethodKey(method))) cancelInvoke(op->name);
    }
    template <typename T, typename R>
    bool isInvoking(R (T::*method)()) const {
        const Operation* op = boundOperation(MethodKey(method));
        return op && isInvoking(op->name);
    }

protected:
    Component() = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update();
    virtual void fixedUpdate();
    virtual void lateUpdate();
    virtual void onDisable() {}
    virtual void onDestroy() {}

public:
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}

    // The one way a component reports a problem: "Type on Path: message", so every line
    // says who reported it and where.
    void log(std::string_view message) const;

    // Shorthands for the world's services. log() is for fixed lines that carry no reporter
    // ("Game Completed"); problems go through log(message).
    Log& log() const;
    Time& time() const;
    Random& random() const;
    PrefsStore& prefs() const;
    Resources& resources() const;

private:
    friend class World;

    // The operation bound from the method in this component's type; logged when there is
    // none.
    const Operation* boundOperation(const MethodKey& method) const;

    enum Phase : std::uint8_t { kUpdate, kFixedUpdate, kLateUpdate, kPhaseCount };

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    ComponentState state_ = ComponentState::Created;
    // A phase the component does not override is dropped from that phase's list after its
    // first call, so idle components cost nothing per frame.
    bool skipsPhase_[kPhaseCount] = {false, false, false};
    std::int32_t phaseSlot_[kPhaseCount] = {-1, -1, -1};
    // The world's schedulers keep these for it, so stopping all of a component's work
    // needs no search.
    std::vector<std::uint32_t> routineSlots_;
    std::vector<std::uint64_t> delayedCalls_;
};

} // namespace wr
