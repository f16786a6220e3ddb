#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"

#include <concepts>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wr {

enum class AnimatorUpdateMode {
    Normal,       // scaled time: stops while the game is frozen
    UnscaledTime, // real time, for menus that animate over a paused game
};

// Plays an animator controller on its object: holds the parameter values, the current state
// and its time, takes transitions, drives the state's clip on the object's transform and
// calls the behaviours attached to states. The default state is entered on the first
// update after a controller is set; one transition at most is taken per frame. Disabling the
// animator forgets its state (it starts again from the default state when enabled) but
// keeps the parameter values; it leaves the transform as it was last driven.
class Animator final : public Component {
public:
    WR_COMPONENT_TYPE

    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    static constexpr int stringToHash(std::string_view name) { return animatorHash(name); }

    void setController(std::shared_ptr<const AnimatorController> controller);
    // Through the world's AnimatorControllers; false (logged there) when there is none.
    bool loadController(std::string_view name);
    const AnimatorController* controller() const { return controller_.get(); }

    // For values set every frame: the parameter's place in the controller now playing,
    // found once instead of by name at each call; none when it has no such parameter of
    // that type. A place holds while controller() stays the same.
    std::optional<std::size_t> parameterIndex(int nameHash, AnimatorParameterType type) const;
    void setBoolAt(std::size_t index, bool value);
    void setFloatAt(std::size_t index, float value);

    // Unknown names and wrong types are logged once per parameter and ignored; getters then
    // give false or 0.
    std::span<const AnimatorParameter> parameters() const;
    bool hasParameter(int nameHash) const;
    void setBool(std::string_view name, bool value) { setBool(stringToHash(name), value); }
    void setBool(int nameHash, bool value);
    void setFloat(std::string_view name, float value) { setFloat(stringToHash(name), value); }
    void setFloat(int nameHash, float value);
    void setInteger(std::string_view name, int value) { setInteger(stringToHash(name), value); }
    void setInteger(int nameHash, int value);
    // A trigger stays set until a transition that tests it is taken, or until reset.
    void setTrigger(std::string_view name) { setTrigger(stringToHash(name)); }
    void setTrigger(int nameHash);
    void resetTrigger(std::string_view name) { resetTrigger(stringToHash(name)); }
    void resetTrigger(int nameHash);
    bool getBool(std::string_view name) const { return getBool(stringToHash(name)); }
    bool getBool(int nameHash) const; // also reads a trigger
    float getFloat(std::string_view name) const { return getFloat(stringToHash(name)); }
    float getFloat(int nameHash) const;
    int getInteger(std::string_view name) const { return getInteger(stringToHash(name)); }
    int getInteger(int nameHash) const;

    // All zero before the first state is entered.
    AnimatorStateInfo currentStateInfo() const;
    std::string_view currentStateName() const;
    // Its name's hash: a cheap way to tell, frame after frame, whether the state is still
    // the same one. 0 before the first state is entered.
    int currentStateHash() const;
    // Seconds at speed 1 of a state named by path or full path; 0, logged, for no such state.
    float stateLength(std::string_view path) const;
    // Switches to the state at the next update, `normalizedTime` into it.
    void play(std::string_view path, float normalizedTime = 0);

    // `path` names a state or sub-state machine from the root ("Damaged", "Slip",
    // "Slip.Fall"). A path the controller lacks is logged when found out.
    template <std::derived_from<StateMachineBehaviour> T, typename... Args>
    T& addBehaviour(std::string_view path, Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& behaviour = *owned;
        attachBehaviour(path, std::move(owned));
        return behaviour;
    }
    template <std::derived_from<StateMachineBehaviour> T>
    T* getBehaviour() const {
        for (auto& attached : behaviours_)
            if (auto* t = dynamic_cast<T*>(attached.behaviour.get())) return t;
        return nullptr;
    }

private:
    void update() override;
    void onDisable() override;

    struct Value {
        float number = 0;
        int integer = 0;
        bool flag = false;
    };
    struct Attached {
        std::string path;
        int pathHash;
        std::unique_ptr<StateMachineBehaviour> behaviour;
    };
    enum class Hook { StateEnter, StateExit, MachineEnter, MachineExit };

    void attachBehaviour(std::string_view path, std::unique_ptr<StateMachineBehaviour> behaviour);
    void checkBehaviourPath(const Attached& attached);
    Value* parameter(int nameHash, AnimatorParameterType type, const char* use);
    const Value* parameter(int nameHash, AnimatorParameterType type, const char* use) const;
    bool accepts(int nameHash, AnimatorParameterType type, const char* use) const;
    // A value that a condition tests changed: the next update looks for a transition again.
    void changed(std::size_t parameter) {
        if (parameter < conditioned_.size() && conditioned_[parameter]) settled_ = false;
    }
    const AnimatorTransition* readyTransition() const;
    bool holds(const AnimatorCondition& condition) const;
    // False when a behaviour's hook changed the animator's course meanwhile.
    bool switchTo(std::size_t state, float normalizedTime);
    void notify(Hook hook, int pathHash, const AnimatorStateInfo& info);
    AnimatorStateInfo infoFor(std::size_t state, double seconds) const;
    void warnParameterOnce(int nameHash, const std::string& problem) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_; // in the controller's parameter order
    std::optional<std::size_t> current_;
    double stateSeconds_ = 0; // time played in the current state, speeds applied
    struct PendingPlay {
        std::size_t state;
        float normalizedTime;
    };
    std::optional<PendingPlay> pendingPlay_;
    std::vector<Attached> behaviours_;
    // Most frames change nothing a condition tests, so the look for a transition is skipped
    // while it would find what it found last time: none, in the same state, with no value
    // tested changed since. A state with a transition on an exit time is looked at every
    // frame, its time being among what decides.
    bool settled_ = false;
    std::vector<char> conditioned_;             // by parameter: tested by some condition
    std::vector<char> timed_;                   // by state: some transition it may take has an exit time
    mutable std::vector<int> warnedParameters_; // hashes already reported
    mutable bool warnedNoController_ = false;
};

} // namespace wr
