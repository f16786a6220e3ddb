#pragma once

#include "engine/core/GameObject.h"

#include <type_traits>

namespace wr {

// The component of a final type on an object, found by comparing type tables rather than
// by casting: the hit test asks this of every object it walks past.
template <typename T>
T* exactComponent(const GameObject& object) {
    static_assert(std::is_final_v<T>, "only a final type can be matched exactly");
    for (const auto& c : object.components())
        if (&c->type() == &T::staticType() && c->alive()) return static_cast<T*>(c.get());
    return nullptr;
}

} // namespace wr
