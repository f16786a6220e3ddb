#pragma once

#include "engine/core/Object.h"

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

namespace wr {

class Component;
class GameObject;

// A reference field of a component type, bound by name so that a scenario script can
// follow it to the object it points at ("#HungerManager.hungerCountText"): a control or a
// label that only the component knows by a field, not by a path.
struct FieldBinding {
    std::string name;
    // The object the field points at (a component's own object), or null when unset.
    std::function<GameObject*(const Component&)> target;
};

namespace detail {

template <typename P>
GameObject* pointedObject(P* pointed) {
    if (!pointed) return nullptr;
    if constexpr (std::same_as<std::remove_cv_t<P>, GameObject>)
        return const_cast<GameObject*>(pointed);
    else
        return &pointed->gameObject();
}

template <typename F>
GameObject* objectOf(const F& field) {
    if constexpr (std::is_pointer_v<F>)
        return pointedObject(field);
    else
        return pointedObject(field.get()); // a Ref<T>: empty once its target is gone
}

} // namespace detail

// bindField("callAnimalButton", &AnimalInputHandler::callAnimalButton): an entry of a type's
// table beside its operations. The member is a pointer or a Ref to a GameObject or to a
// component (Text, Button, RectTransform, ...).
template <typename T, typename F>
FieldBinding bindField(std::string name, F T::*member) {
    return FieldBinding{std::move(name), [member](const Component& self) -> GameObject* {
                            return detail::objectOf(static_cast<const T&>(self).*member);
                        }};
}

} // namespace wr
