/*
 * Keeps a program-wide list of declared instances and gives each a slot number, which indexes a
 * separate table of components in every world. A lookup or publish goes from the static, through
 * the world concerned, to that world's table at the slot. Reads tolerate a table that is still too
 * short; only publishing grows it.
 */
#include "engine/core/SceneInstance.h"

#include "engine/core/Component.h"
#include "engine/core/SceneInstances.h"
#include "engine/core/World.h"

#include <algorithm>

namespace wr {

namespace {
// Declarations only: the Instance statics of the program, made before main.
std::vector<const SceneInstanceBase*>& declared() {
    // Local to the function so that it exists before the first Instance constructor uses it,
    // whichever source file's statics are built first.
    static std::vector<const SceneInstanceBase*> instances;
    return instances;
}
std::size_t nextSlot = 0;
} // namespace

// Numbers are handed out once and not reused after destruction, so a table entry cannot pass to
// another declaration.
SceneInstanceBase::SceneInstanceBase() : slot_(nextSlot++) { declared().push_back(this); }
SceneInstanceBase::~SceneInstanceBase() { std::erase(declared(), this); }

const std::vector<const SceneInstanceBase*>& SceneInstanceBase::all() { return declared(); }

const SceneInstanceBase* SceneInstanceBase::named(const std::string& typeName) {
    for (auto* instance : declared())
        if (instance->typeName() == typeName) return instance;
    return nullptr;
}

Component* SceneInstanceBase::component() const {
    World* world = World::current();
    return world ? world->sceneInstances().get(*this) : nullptr;
}

Component* SceneInstanceBase::componentIn(World& world) const { return world.sceneInstances().get(*this); }

void SceneInstanceBase::publishComponent(Component* instance) const {
    if (instance) instance->world().sceneInstances().publish(*this, instance);
}

void SceneInstanceBase::withdrawComponent(const Component* instance) const {
    if (instance) instance->world().sceneInstances().withdraw(*this, instance);
}

Component* SceneInstances::get(const SceneInstanceBase& instance) const {
    return instance.slot_ < bySlot_.size() ? bySlot_[instance.slot_].get() : nullptr;
}

void SceneInstances::publish(const SceneInstanceBase& instance, Component* component) {
    // Publishing slot 4 into a table of 2 grows it to 5, leaving slots 2 and 3 empty.
    if (instance.slot_ >= bySlot_.size()) bySlot_.resize(instance.slot_ + 1);
    bySlot_[instance.slot_].reset(component);
}

void SceneInstances::withdraw(const SceneInstanceBase& instance, const Component* component) {
    // If B published after A, A's late withdrawal leaves B in place.
    if (instance.slot_ < bySlot_.size() && bySlot_[instance.slot_].get() == component) bySlot_[instance.slot_].reset();
}

Component* SceneInstances::find(std::string_view typeName) const {
    for (auto* instance : declared())
        if (instance->typeName() == typeName)
            if (Component* found = get(*instance)) return found;
    return nullptr;
}

} // namespace wr
