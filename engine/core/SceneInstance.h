#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace wr {

class Component;

// The static `Instance` through which a scene's manager is reached. It reads empty once
// the manager's object is gone (another scene loaded, or destroyed), never dangles.
class SceneInstanceBase {
public:
    virtual Component* component() const = 0;
    virtual const std::string& typeName() const = 0;

    // Every Instance in the program, for tools that name a manager by its type.
    static const std::vector<const SceneInstanceBase*>& all();
    static const SceneInstanceBase* named(const std::string& typeName);

protected:
    SceneInstanceBase();
    ~SceneInstanceBase();
    SceneInstanceBase(const SceneInstanceBase&) = delete;
    SceneInstanceBase& operator=(const SceneInstanceBase&) = delete;
};

template <typename T>
class SceneInstance final : public SceneInstanceBase {
public:
    T* get() const { return ref_.get(); }
    T* operator->() const { return ref_.get(); }
    explicit operator bool() const { return ref_.get() != nullptr; }

    // Called by the manager when it is created.
    void publish(T* instance) { ref_.reset(instance); }
    // Empties the instance if it still points at `instance`.
    void withdraw(const T* instance) {
        if (ref_.get() == instance) ref_.reset();
    }

    Component* component() const override { return ref_.get(); }
    const std::string& typeName() const override { return T::staticType().name(); }

private:
    Ref<T> ref_;
};

} // namespace wr
