/*
 * Answers questions about one node of the object tree by walking its parent and child links, and
 * hands structural changes to the world. Activation, reparenting and attaching a component end in
 * a `World` call. Messages are dispatched here, by looking the operation up in each component's
 * type table and calling it on those that have it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

#include <algorithm>

namespace wr {

GameObject::GameObject(World& world, std::string objectName) : name(std::move(objectName)), world_(world) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    // Setting the value it already has ends here, so the world settles the object only on a real
    // change.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.settle(*this);
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    world_.reparent(*this, newParent, keepWorldPose);
}

int GameObject::siblingIndex() const {
    auto siblings = parent_ ? std::span<const std::unique_ptr<GameObject>>(parent_->children_) : world_.roots();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Takes one name per pass: "Panel/Button" gives "Panel" and leaves "Button", and the second pass
// empties the path and ends the loop. A name with no match makes the result null; an empty path
// returns this object.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto& c : current->children_)
            if (c->name == part && c->state_ != ObjectState::Destroying) {
                next = c.get();
                break;
            }
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

void GameObject::attach(std::unique_ptr<Component> component) { world_.attach(*this, std::move(component)); }

bool GameObject::sendMessage(std::string_view operation, std::span<const Value> args) {
    World::CallScope scope(world_);
    bool handled = false;
    // Indexed, with the size read again on each pass, because a called operation may add
    // components and grow the vector.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed()) continue;
        const Operation* op = c.type().find(operation);
        if (!op) continue;
        // Set before the call, so arguments that do not fit are logged but still count as handled.
        handled = true;
        if (auto done = op->call(c, args); !done) world_.log().write("SendMessage " + path() + ": " + done.error());
    }
    return handled;
}

} // namespace wr
