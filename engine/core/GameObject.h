#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace wr {

class World;

// Where an object is in its life; only the world moves it on.
enum class ObjectState : std::uint8_t {
    Building,   // made inside an open build: its components wake when the build closes
    Live,       // lifecycle calls are made for it
    Destroying, // marked for destruction, or being torn down
};

// A node of a scene's tree: name, tag, layer, an own active flag, a transform, children
// and components. Objects are made and destroyed through the World.
class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    ObjectState state() const { return state_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }

    GameObject* parent() const { return parent_; }
    // Keeps the world position, rotation and scale unless told otherwise.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const { return children_[index].get(); }
    std::span<const std::unique_ptr<GameObject>> children() const { return children_; }
    int siblingIndex() const;
    // A child by a path of names, "Panel/Button/Text".
    GameObject* find(std::string_view path) const;
    std::string path() const;

    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        attach(std::move(owned));
        return component;
    }
    template <typename T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    template <typename T>
    void getComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    }
    // This object first, then its descendants depth first.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& c : children_)
            if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        getComponents(out);
        for (auto& c : children_) c->getComponentsInChildren(out, includeInactive);
    }
    template <typename T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    std::span<const std::unique_ptr<Component>> components() const { return components_; }

    // Calls the bound operation on every component of this object that has it; false when
    // none had it.
    bool sendMessage(std::string_view operation, std::span<const Value> args = {});

    // Not destroyed when another scene loads (roots only, as moved to the top).
    bool survivesLoads() const { return survivesLoads_; }

private:
    friend class World;

    void attach(std::unique_ptr<Component> component);

    World& world_;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    ObjectState state_ = ObjectState::Building;
    bool activeSelf_ = true;
    bool survivesLoads_ = false;
};

} // namespace wr
