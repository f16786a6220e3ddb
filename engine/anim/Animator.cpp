/*
 * Plays an AnimatorController's state machine on one object. The controller is shared and
 * read-only; the animator holds what changes, namely parameter values, the current state and the
 * seconds spent in it. Each update advances that time, takes at most one ready transition, calls
 * the attached behaviours' hooks on a switch and applies the current state's clip to the
 * transform. Hooks run in the middle of a switch and may change the animator, so switchTo checks
 * after each round of them whether to go on. States, parameters and machines are referred to by
 * index, which holds only for the controller they were looked up in.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace wr {

// The casts pick the overloads that take a parameter's name; others of the same name take its
// hash.
WR_DEFINE_COMPONENT(Animator,
                    op("setBool", static_cast<void (Animator::*)(std::string_view, bool)>(&Animator::setBool)),
                    op("setFloat", static_cast<void (Animator::*)(std::string_view, float)>(&Animator::setFloat)),
                    op("setInteger", static_cast<void (Animator::*)(std::string_view, int)>(&Animator::setInteger)),
                    op("setTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::setTrigger)),
                    op("resetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::resetTrigger)))

namespace {

// A frame whose summed time lands on an exit time within rounding counts as reaching it.
constexpr double kExitTimeSlack = 1e-6;

bool contains(const std::vector<std::size_t>& list, std::size_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// Starts over with the new controller's default values. No exit hooks run for the state being
// dropped, and the default state is entered by the next update, not here. Behaviours stay
// attached, and their paths are checked against the new controller.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    current_.reset();
    pendingPlay_.reset();
    stateSeconds_ = 0;
    values_.clear();
    warnedParameters_.clear();
    settled_ = false;
    conditioned_.clear();
    timed_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters)
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    // Marks with 1 the parameters that at least one transition tests, by parameter index.
    conditioned_.assign(values_.size(), 0);
    bool anyTimed = false;
    auto note = [&](const AnimatorTransition& t) {
        for (const AnimatorCondition& c : t.conditions)
            if (c.parameter < conditioned_.size()) conditioned_[c.parameter] = 1;
        return t.hasExitTime;
    };
    // note() stands first in the || so that it runs for each transition; the other way round, the
    // first timed one would stop the marking of later conditions.
    for (const AnimatorTransition& t : controller_->anyStateTransitions) anyTimed = note(t) || anyTimed;
    for (const AnimatorState& state : controller_->states) {
        // Transitions from any state apply in each state, so a single one with an exit time makes
        // all states timed.
        bool timed = anyTimed;
        for (const AnimatorTransition& t : state.transitions) timed = note(t) || timed;
        timed_.push_back(timed ? 1 : 0);
    }
    for (const Attached& attached : behaviours_) checkBehaviourPath(attached);
}

// The old controller is dropped even when the load gives none, and the animator is then left
// without one.
bool Animator::loadController(std::string_view name) {
    setController(world().module<AnimatorControllers>().load(name));
    return controller_ != nullptr;
}

std::span<const AnimatorParameter> Animator::parameters() const {
    if (!controller_) return {};
    return controller_->parameters;
}

bool Animator::hasParameter(int nameHash) const { return controller_ && controller_->parameterIndex(nameHash); }

// Gives the index that setBoolAt and setFloatAt take, without logging a miss. Look it up again
// after setController, as the same index may then mean another parameter.
std::optional<std::size_t> Animator::parameterIndex(int nameHash, AnimatorParameterType type) const {
    if (!controller_) return std::nullopt;
    const auto index = controller_->parameterIndex(nameHash);
    if (!index || controller_->parameters[*index].type != type) return std::nullopt;
    return index;
}

// Skips the hash lookup and the type check of setBool. An index out of range is ignored, and an
// unchanged value returns before changed() is called.
void Animator::setBoolAt(std::size_t index, bool value) {
    if (index >= values_.size() || values_[index].flag == value) return;
    values_[index].flag = value;
    changed(index);
}

void Animator::setFloatAt(std::size_t index, float value) {
    if (index >= values_.size() || values_[index].number == value) return;
    values_[index].number = value;
    changed(index);
}

// The setters by hash go through parameter(), which logs an unknown hash or a wrong type and gives
// null, so such a call changes nothing. The pointer's distance from the start of values_ is the
// parameter's index again.
void Animator::setBool(int nameHash, bool value) {
    if (Value* v = parameter(nameHash, AnimatorParameterType::Bool, "set as a bool")) {
        v->flag = value;
        changed(static_cast<std::size_t>(v - values_.data()));
    }
}
void Animator::setFloat(int nameHash, float value) {
    if (Value* v = parameter(nameHash, AnimatorParameterType::Float, "set as a float")) {
        v->number = value;
        changed(static_cast<std::size_t>(v - values_.data()));
    }
}
void Animator::setInteger(int nameHash, int value) {
    if (Value* v = parameter(nameHash, AnimatorParameterType::Int, "set as an int")) {
        v->integer = value;
        changed(static_cast<std::size_t>(v - values_.data()));
    }
}
// A trigger stays set until a transition that tests it is taken or resetTrigger clears it.
void Animator::setTrigger(int nameHash) {
    if (Value* v = parameter(nameHash, AnimatorParameterType::Trigger, "set as a trigger")) {
        v->flag = true;
        changed(static_cast<std::size_t>(v - values_.data()));
    }
}
void Animator::resetTrigger(int nameHash) {
    if (Value* v = parameter(nameHash, AnimatorParameterType::Trigger, "reset as a trigger")) {
        v->flag = false;
        changed(static_cast<std::size_t>(v - values_.data()));
    }
}

// Triggers share the flag with bools and may be read here without a warning; other types fall
// through to the checked lookup and read as false.
bool Animator::getBool(int nameHash) const {
    if (controller_) {
        if (auto index = controller_->parameterIndex(nameHash);
            index && controller_->parameters[*index].type == AnimatorParameterType::Trigger)
            return values_[*index].flag;
    }
    const Value* v = parameter(nameHash, AnimatorParameterType::Bool, "read as a bool");
    return v && v->flag;
}
float Animator::getFloat(int nameHash) const {
    const Value* v = parameter(nameHash, AnimatorParameterType::Float, "read as a float");
    return v ? v->number : 0.0f;
}
int Animator::getInteger(int nameHash) const {
    const Value* v = parameter(nameHash, AnimatorParameterType::Int, "read as an int");
    return v ? v->integer : 0;
}

Animator::Value* Animator::parameter(int nameHash, AnimatorParameterType type, const char* use) {
    // Casting const away is allowed here because this overload is called on a non-const animator.
    return const_cast<Value*>(std::as_const(*this).parameter(nameHash, type, use));
}

const Animator::Value* Animator::parameter(int nameHash, AnimatorParameterType type, const char* use) const {
    if (!controller_) {
        if (!warnedNoController_)
            log().write(fmt::format("Animator on {} has no controller; parameter {} not {}", gameObject().path(),
                                    nameHash, use));
        warnedNoController_ = true;
        return nullptr;
    }
    const auto index = controller_->parameterIndex(nameHash);
    if (!index) {
        warnParameterOnce(nameHash, fmt::format("has no parameter with id {}", nameHash));
        return nullptr;
    }
    const AnimatorParameter& p = controller_->parameters[*index];
    if (p.type != type) {
        warnParameterOnce(nameHash,
                          fmt::format("parameter \"{}\" is a {}, not {}", p.name, parameterTypeName(p.type), use));
        return nullptr;
    }
    // values_ runs parallel to the controller's parameters. The pointer is good until
    // setController refills the list.
    return &values_[*index];
}

// Logs once per hash, whatever the problem: after a wrong type was logged for a set, a wrong read
// of the same parameter stays silent. setController clears the list.
void Animator::warnParameterOnce(int nameHash, const std::string& problem) const {
    if (std::find(warnedParameters_.begin(), warnedParameters_.end(), nameHash) != warnedParameters_.end()) return;
    warnedParameters_.push_back(nameHash);
    log().write(fmt::format("Animator on {} ({}): {}", gameObject().path(), controller_->name, problem));
}

AnimatorStateInfo Animator::currentStateInfo() const {
    if (!controller_ || !current_) return {};
    return infoFor(*current_, stateSeconds_);
}

std::string_view Animator::currentStateName() const {
    if (!controller_ || !current_) return {};
    return controller_->states[*current_].name;
}

int Animator::currentStateHash() const {
    if (!controller_ || !current_) return 0;
    return controller_->states[*current_].nameHash;
}

float Animator::stateLength(std::string_view path) const {
    if (controller_) {
        if (auto state = controller_->stateIndex(path)) return controller_->states[*state].length();
    }
    log(fmt::format("no state \"{}\" to measure", path));
    return 0;
}

// Only notes the request; the next update makes the switch, and a later call before then replaces
// it. A normalizedTime of 0.5 starts halfway through the state. Called from a hook, it lets the
// running switch finish first. An unknown path is logged and leaves an earlier request in place.
void Animator::play(std::string_view path, float normalizedTime) {
    const auto state = controller_ ? controller_->stateIndex(path) : std::nullopt;
    if (!state) {
        log(fmt::format("no state \"{}\" to play", path));
        return;
    }
    pendingPlay_ = PendingPlay{*state, normalizedTime};
}

// The path may name a state or a sub-state machine, and notify() matches it by hash. Without a
// controller the check waits for setController. A path that matches nothing is only logged, and
// the behaviour stays attached.
void Animator::attachBehaviour(std::string_view path, std::unique_ptr<StateMachineBehaviour> behaviour) {
    behaviours_.push_back({std::string(path), animatorHash(path), std::move(behaviour)});
    if (controller_) checkBehaviourPath(behaviours_.back());
}

void Animator::checkBehaviourPath(const Attached& attached) {
    if (controller_->stateIndex(attached.path) || controller_->machineIndex(attached.path)) return;
    log().write(fmt::format("Animator on {} ({}): no state or sub-state machine \"{}\" for a behaviour",
                            gameObject().path(), controller_->name, attached.path));
}

void Animator::update() {
    if (!controller_) return;
    const auto controller = controller_; // a behaviour may replace ours mid-update
    const double delta =
        (updateMode == AnimatorUpdateMode::UnscaledTime ? time().unscaledDeltaTime() : time().deltaTime()) *
        static_cast<double>(speed);

    // The first update after setController or onDisable has no current state and enters the
    // default one, unless play() has asked for another.
    if (pendingPlay_ || !current_) {
        const PendingPlay next = pendingPlay_.value_or(PendingPlay{controller->defaultState(), 0});
        // Cleared before the switch, so that a play() made by one of its hooks survives for the
        // next update.
        pendingPlay_.reset();
        if (!switchTo(next.state, next.normalizedTime)) return;
    }
    // A state entered just above moves on by this frame's delta at once, while one entered by a
    // transition below shows its start first.
    stateSeconds_ += delta * controller->states[*current_].speed;
    // Once a search has found nothing, it is not repeated while settled_ holds. A timed state is
    // searched each frame regardless, as passing time alone can make an exit time ready.
    if (!settled_ || timed_[*current_]) {
        if (const AnimatorTransition* taken = readyTransition()) {
            // Uses up the triggers this transition tests and leaves others set. This comes before
            // the switch, so a hook can set the same trigger again without losing it.
            for (const AnimatorCondition& c : taken->conditions)
                if (controller->parameters[c.parameter].type == AnimatorParameterType::Trigger) {
                    values_[c.parameter].flag = false;
                    changed(c.parameter);
                }
            if (!switchTo(taken->destination, 0)) return;
        } else {
            settled_ = true;
        }
    }
    // Looked up again, as a transition may have changed the state; the new state's pose then shows
    // in this same frame. The clip gets the unwrapped seconds and does the wrapping itself.
    const AnimatorState& state = controller->states[*current_];
    if (state.clip) state.clip->apply(transform(), static_cast<float>(stateSeconds_));
}

// Forgets the state without running exit hooks but keeps the controller and parameter values.
// Called from inside a hook, it empties current_, which makes the running switch stop.
void Animator::onDisable() {
    settled_ = false;
    current_.reset();
    pendingPlay_.reset();
    stateSeconds_ = 0;
}

// Transitions from any state go before the state's own, and within each list the first ready one
// wins.
const AnimatorTransition* Animator::readyTransition() const {
    const AnimatorState& state = controller_->states[*current_];
    // Counts whole plays without wrapping: 3 seconds in a state of 2 give 1.5. An exit time of
    // 0.75 is thus reached at 1.5 seconds and stays reached until the state is left or restarted.
    const double normalized = stateSeconds_ / state.length() + kExitTimeSlack;
    auto ready = [&](const AnimatorTransition& t) {
        if (t.hasExitTime && normalized < t.exitTime) return false;
        // all_of is true for an empty list, so a transition without conditions is ready as soon as
        // its exit time, if it has one, is reached.
        return std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& c) { return holds(c); });
    };
    // Without the self check, a condition that stays true would restart the same state on each
    // search.
    for (const AnimatorTransition& t : controller_->anyStateTransitions)
        if ((t.canTransitionToSelf || t.destination != *current_) && ready(t)) return &t;
    for (const AnimatorTransition& t : state.transitions)
        if (ready(t)) return &t;
    return nullptr;
}

// Bools and triggers are tested by flag, ints and floats as a float against the threshold. Greater
// and Less are strict: an int of 3 is not greater than 3 but is greater than 2.5.
bool Animator::holds(const AnimatorCondition& condition) const {
    const Value& v = values_[condition.parameter];
    const bool isInt = controller_->parameters[condition.parameter].type == AnimatorParameterType::Int;
    const float number = isInt ? static_cast<float>(v.integer) : v.number;
    switch (condition.mode) {
    case AnimatorConditionMode::If:
        return v.flag;
    case AnimatorConditionMode::IfNot:
        return !v.flag;
    case AnimatorConditionMode::Greater:
        return number > condition.threshold;
    case AnimatorConditionMode::Less:
        return number < condition.threshold;
    case AnimatorConditionMode::Equals:
        return number == condition.threshold;
    case AnimatorConditionMode::NotEqual:
        return number != condition.threshold;
    }
    return false;
}

// Returns true only if the switch ran to its end with controller and state as it left them; on
// false the caller must stop as well. Going from machines 2, 1, 0 to 3, 1, 0 runs the state's
// exit, exit of 2, enter of 3 and the new state's enter. Machine 1 is in both lists and gets no
// hook, nor does index 0.
bool Animator::switchTo(std::size_t state, float normalizedTime) {
    const auto controller = controller_;
    // A hook may replace the controller, disable the animator or play another state; what
    // this switch would still do is then void.
    std::optional<std::size_t> expected = current_;
    const auto intact = [&] { return controller_ == controller && current_ == expected; };
    const std::vector<std::size_t> into = controller->machinesOf(state);
    std::vector<std::size_t> outOf;

    // Exits before enters, so a behaviour that stops something on leaving a state cannot
    // undo what the next state's behaviour has just started.
    if (current_) {
        const std::size_t leaving = *current_;
        outOf = controller->machinesOf(leaving);
        notify(Hook::StateExit, controller->states[leaving].pathHash, infoFor(leaving, stateSeconds_));
        if (!intact()) return false;
        for (std::size_t m : outOf) { // innermost first
            if (m == 0 || contains(into, m)) continue;
            notify(Hook::MachineExit, controller->machines[m].pathHash, {});
            if (!intact()) return false;
        }
    }
    // `expected` moves along with current_, or the next intact() would take this change for a
    // hook's. Exit hooks thus still see the old state as current, and enter hooks see the new one.
    current_ = expected = state;
    settled_ = false;
    // Turns the share of the state into seconds: 0.5 of a state of 2 seconds starts at 1.
    stateSeconds_ = static_cast<double>(normalizedTime) * controller->states[state].length();
    for (auto it = into.rbegin(); it != into.rend(); ++it) { // outermost first
        if (*it == 0 || contains(outOf, *it)) continue;
        notify(Hook::MachineEnter, controller->machines[*it].pathHash, {});
        if (!intact()) return false;
    }
    notify(Hook::StateEnter, controller->states[state].pathHash, infoFor(state, stateSeconds_));
    return intact();
}

void Animator::notify(Hook hook, int pathHash, const AnimatorStateInfo& info) {
    // Behaviours attached from inside a hook join from the next switch on.
    const std::size_t count = behaviours_.size();
    // Goes by index because a hook may attach behaviours and so move the vector's elements. The
    // reference below stays good, as it is to the object the unique_ptr owns and not to the
    // element.
    for (std::size_t i = 0; i < count; ++i) {
        if (behaviours_[i].pathHash != pathHash) continue;
        StateMachineBehaviour& b = *behaviours_[i].behaviour;
        const char* name = "";
        try {
            switch (hook) {
            case Hook::StateEnter:
                name = "onStateEnter";
                b.onStateEnter(*this, info);
                break;
            case Hook::StateExit:
                name = "onStateExit";
                b.onStateExit(*this, info);
                break;
            case Hook::MachineEnter:
                name = "onStateMachineEnter";
                b.onStateMachineEnter(*this, pathHash);
                break;
            case Hook::MachineExit:
                name = "onStateMachineExit";
                b.onStateMachineExit(*this, pathHash);
                break;
            }
        } catch (const std::exception& e) {
            log().write(fmt::format("Exception in {} of a behaviour on \"{}\" of the animator on {}: {}", name,
                                    behaviours_[i].path, gameObject().path(), e.what()));
        }
    }
}

// normalizedTime keeps counting past 1 when a state loops, and speed is the state's own times the
// animator's. The time is passed in, so a state being left can be described with the seconds it
// had reached.
AnimatorStateInfo Animator::infoFor(std::size_t state, double seconds) const {
    const AnimatorState& s = controller_->states[state];
    AnimatorStateInfo info;
    info.nameHash = s.nameHash;
    info.pathHash = s.pathHash;
    info.fullPathHash = s.fullPathHash;
    info.length = s.length();
    info.normalizedTime = static_cast<float>(seconds / s.length());
    info.speed = s.speed * speed;
    info.loop = s.loops();
    return info;
}

} // namespace wr
