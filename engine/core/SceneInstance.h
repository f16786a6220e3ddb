#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <string>
#include <vector>

namespace wr {

class Component;
class World;

// The static `Instance` through which a scene's manager is reached:
//
//     static SceneInstance<Timer> Instance;        // in the class
//     Instance.publish(this);                      // in its awake
//     if (auto* t = Timer::Instance.get()) ...     // anywhere
//
// The static only names the slot; what fills it is kept per World, by the world of the
// component that publishes. get() answers for the world that is running (its frame, or a
// call into one of its components), and between frames for the newest live world, so a
// second World never sees the first one's manager. The answer reads empty once the
// manager's object is gone (another scene loaded, or destroyed); it never dangles.
class SceneInstanceBase {
public:
    // In the running world (see World::current); null when there is none or it has none.
    Component* component() const;
    // In a given world.
    Component* componentIn(World& world) const;
    virtual const std::string& typeName() const = 0;

    // Every declared Instance in the program, for tools that name a manager by its type;
    // what each holds is asked of a world.
    static const std::vector<const SceneInstanceBase*>& all();
    static const SceneInstanceBase* named(const std::string& typeName);

protected:
    SceneInstanceBase();
    ~SceneInstanceBase();
    SceneInstanceBase(const SceneInstanceBase&) = delete;
    SceneInstanceBase& operator=(const SceneInstanceBase&) = delete;

    void publishComponent(Component* instance) const;
    void withdrawComponent(const Component* instance) const;

private:
    friend class SceneInstances;
    std::size_t slot_; // the same in every world's table
};

template <typename T>
class SceneInstance final : public SceneInstanceBase {
public:
    T* get() const { return static_cast<T*>(component()); }
    T* get(World& world) const { return static_cast<T*>(componentIn(world)); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Called by the manager when it is created; it fills the slot of its own world.
    void publish(T* instance) { publishComponent(instance); }
    // Empties its world's slot if it still holds `instance`.
    void withdraw(const T* instance) { withdrawComponent(instance); }

    const std::string& typeName() const override { return T::staticType().name(); }
};

} // namespace wr
