#pragma once

#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace wr {

class Component;
class SceneInstanceBase;
class World;

// One world's scene instances: what each declared SceneInstance holds in this world.
// Components publish here through their Instance; tools look managers up by type name.
class SceneInstances final : public WorldModule {
public:
    explicit SceneInstances(World&) {}

    Component* get(const SceneInstanceBase& instance) const;
    void publish(const SceneInstanceBase& instance, Component* component);
    void withdraw(const SceneInstanceBase& instance, const Component* component);

    // The published instance of the type named so, in this world; null when the type has
    // no scene instance or none is published here.
    Component* find(std::string_view typeName) const;

private:
    std::vector<Ref<Component>> bySlot_;
};

} // namespace wr
