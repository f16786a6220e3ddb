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
    if (activeSelf_ == active) return;
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    if (live_ && parentActive && !destroying_) propagateActive(active);
}

// Called for an object whose active-in-hierarchy state just changed; walks down to the
// descendants whose own flags let the change through.
void GameObject::propagateActive(bool becameActive) {
    if (becameActive) {
        for (auto& c : components_)
            if (!c->awoken_) world_.awakeComponent(*c);
        for (auto& c : components_)
            if (c->object_ == this && c->enabled_ && !c->destroyed_ && activeInHierarchy()) world_.enableComponent(*c);
    } else {
        for (auto& c : components_) {
            world_.disableComponent(*c);
            world_.routines().stopAll(*c);
        }
    }
    // Children may be added or removed by the calls above; index, do not iterate.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject& child = *children_[i];
        if (child.activeSelf_ && child.live_ && activeInHierarchy() == becameActive) child.propagateActive(becameActive);
    }
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();
    const bool wasActive = activeInHierarchy();

    std::unique_ptr<GameObject> self = world_.detach(*this);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
    } else {
        world_.roots_.push_back(std::move(self));
    }
    if (keepWorldPose) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        const Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        transform_.localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                 safeDiv(worldScale.z, parentScale.z)};
    }
    const bool nowActive = activeInHierarchy();
    if (live_ && wasActive != nowActive && !destroying_) propagateActive(nowActive);
}

int GameObject::siblingIndex() const {
    auto siblings = parent_ ? std::span<const std::unique_ptr<GameObject>>(parent_->children_) : world_.roots();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto& c : current->children_)
            if (c->name == part && !c->destroying_) {
                next = c.get();
                break;
            }
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

void GameObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    if (live_ && activeInHierarchy() && !destroying_) {
        world_.awakeComponent(c);
        if (c.enabled_ && !c.destroyed_ && activeInHierarchy()) world_.enableComponent(c);
    }
}

bool GameObject::sendMessage(std::string_view operation, std::span<const Value> args) {
    bool handled = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        const Operation* op = c.type().find(operation);
        if (!op) continue;
        handled = true;
        if (auto problem = op->checkArguments(args); !problem.empty()) {
            world_.log().write("SendMessage " + path() + ": " + problem);
            continue;
        }
        op->invoke(c, args);
    }
    return handled;
}

} // namespace wr
